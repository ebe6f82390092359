#pragma once
// The engine's text input field with a Lua callback when its soft keyboard is closed with done,
// an event when an edit begins (at the edit's first pointer down) and pasting of the system
// clipboard. The done callback runs once per keyboard closed with done, protected (an error is
// logged and the field goes on); it is released when it is replaced and when the field is
// destroyed. Main thread only.
#include <memory>

#include "engine/InputField.h"
#include "engine/SoftKeyboard.h"
#include "engine/lua/LuaRef.h"
#include "ui/ComponentEvent.h"

class InputFieldEx : public VornEngine::InputField {
public:
    class PressEvent : public VornUi::ComponentEvent<> {
    public:
        using ComponentEvent::ComponentEvent;
    };

    PressEvent BeginEdit{*this};

    // Stores done as the done callback, releasing the one before.
    void AddDoneEvent(VornEngine::Lua::LuaFunction done) { LuaDone_ = std::move(done); }
    // The field's text becomes the clipboard's, cut at the character limit.
    void CopyClipboardToText();

    bool IsEdit() const { return IsEdit_; }
    bool hasDoneEvent() const { return static_cast<bool>(LuaDone_); }

    void OnPointerDown(VornEngine::PointerEventData& data) override;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void CheckDone();

    VornEngine::Lua::LuaFunction LuaDone_;
    bool IsEdit_ = false;
    std::weak_ptr<VornEngine::SoftKeyboard> reported_;  // the keyboard whose done was reported
};
