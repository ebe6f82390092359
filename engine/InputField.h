#pragma once
// A text input field. A pointer down on it (while interactable, active and enabled) begins an
// edit, which opens a soft keyboard with the field's text. While the keyboard is open the field
// takes its text in every LateUpdate; in the LateUpdate after the keyboard closed the edit
// ends: with done the field keeps the keyboard's text, with cancel it returns to the text it
// had when the edit began; then onEndEdit is raised with the text and the keyboard is let go.
// Until then keyboard() returns it, so a derived component's Update sees how it was closed.
//
// The character limit counts UTF-16 code units (0: no limit); a longer text is cut at the limit,
// one unit earlier when the cut would split a surrogate pair. Start, OnDestroy and OnPointerDown
// are the points derived fields hook (call the base first). Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/PointerHandlers.h"
#include "engine/SoftKeyboard.h"

namespace VornEngine {

class InputField : public Component, public PointerDownHandler {
public:
    bool interactable = true;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    int32_t characterLimit() const { return characterLimit_; }
    // Cuts the present text to the new limit too; a negative limit counts as 0.
    void SetCharacterLimit(int32_t limit);

    bool isFocused() const { return focused_; }
    const std::shared_ptr<SoftKeyboard>& keyboard() const { return keyboard_; }

    // Begins an edit (opens the keyboard); nothing while one is in progress.
    void ActivateInputField();
    // Ends the edit in progress at once, keeping the present text, and raises onEndEdit.
    void DeactivateInputField();

    void OnPointerDown(PointerEventData& data) override;

    // The text cut to `limit` UTF-16 code units without splitting a surrogate pair.
    static std::string Limit(const std::string& text, int32_t limit);

protected:
    void Start() override {}
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void CopyFrom(const Component& source, const CloneMap& map) override;

private:
    void EndEdit(const std::string& text);

    std::string text_;
    std::string originalText_;
    int32_t characterLimit_ = 0;
    bool focused_ = false;
    std::shared_ptr<SoftKeyboard> keyboard_;
};

}  // namespace VornEngine
