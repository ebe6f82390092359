/*
 * Runs an edit as a small state machine over focused_ and keyboard_: activation opens the
 * keyboard, LateUpdate mirrors its text, and EndEdit closes the edit and raises the event. Text
 * taken from a caller or the keyboard passes through Limit before it is stored.
 */
#include "engine/InputField.h"

#include "engine/CloneMap.h"
#include "engine/Utf8.h"

namespace VornEngine {

std::string InputField::Limit(const std::string& text, int32_t limit) {
    if (limit <= 0) return text;
    std::u16string units = Utf8::ToUtf16(text);
    size_t cut = static_cast<size_t>(limit);
    if (units.size() <= cut) return text;
    // With limit 3, "ab" plus an emoji is 4 units and the third is a high surrogate, so "ab"
    // remains.
    if (units[cut - 1] >= 0xD800 && units[cut - 1] <= 0xDBFF) --cut;  // a high surrogate ends the cut
    return Utf8::FromUtf16(std::u16string_view(units).substr(0, cut));
}

void InputField::SetText(std::string text) {
    text_ = Limit(text, characterLimit_);
}

void InputField::SetCharacterLimit(int32_t limit) {
    characterLimit_ = limit > 0 ? limit : 0;
    text_ = Limit(text_, characterLimit_);
}

void InputField::ActivateInputField() {
    if (focused_ || !interactable || !activeAndEnabled()) return;
    focused_ = true;
    originalText_ = text_;
    keyboard_ = SoftKeyboard::Open(text_);
}

void InputField::EndEdit(const std::string& text) {
    // The edit is fully over before the event is raised, so a handler may activate the field
    // again.
    focused_ = false;
    text_ = text;
    keyboard_.reset();
    onEndEdit.Raise(text_);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    if (keyboard_) {
        SetText(keyboard_->text());
        keyboard_->Done();
    }
    EndEdit(text_);
}

void InputField::OnPointerDown(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    ActivateInputField();
}

void InputField::LateUpdate() {
    if (!focused_) return;
    if (!keyboard_) {
        EndEdit(text_);
        return;
    }
    if (keyboard_->active()) {
        SetText(keyboard_->text());
        // The texts differ when the limit cut something: at limit 3 a typed "abcd" is put back as
        // "abc".
        if (keyboard_->text() != text_) keyboard_->Type(text_);
        return;
    }
    EndEdit(keyboard_->wasCanceled() ? originalText_ : Limit(keyboard_->text(), characterLimit_));
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::OnDestroy() {
    // Unlike DeactivateInputField, this drops the edit without raising onEndEdit.
    if (keyboard_) keyboard_->Cancel();
    keyboard_.reset();
    focused_ = false;
}

void InputField::CopyFrom(const Component& source, const CloneMap& map) {
    Component::CopyFrom(source, map);
    auto& from = static_cast<const InputField&>(source);
    // An edit in progress and the onEndEdit handlers stay with the source.
    interactable = from.interactable;
    characterLimit_ = from.characterLimit_;
    text_ = from.text_;
}

}  // namespace VornEngine
