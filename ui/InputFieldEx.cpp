#include "ui/InputFieldEx.h"

#include "engine/Clipboard.h"
#include "engine/EngineCallback.h"

using namespace VornEngine;

void InputFieldEx::Start() {
    InputField::Start();
    Handle<InputFieldEx> self(this);
    onEndEdit.Subscribe([self](const std::string&) {
        if (InputFieldEx* field = self.get()) field->IsEdit_ = false;
    });
}

void InputFieldEx::OnPointerDown(PointerEventData& data) {
    InputField::OnPointerDown(data);
    if (IsEdit_ || IsDestroyed()) return;
    IsEdit_ = true;
    BeginEdit.Raise();
}

void InputFieldEx::CopyClipboardToText() {
    SetText(Clipboard::text());
}

// The field lets its keyboard go in the LateUpdate after it closed, so a keyboard closed during
// Update is seen here too; each keyboard is reported once.
void InputFieldEx::CheckDone() {
    const std::shared_ptr<SoftKeyboard>& kb = keyboard();
    if (!kb || kb->status() != SoftKeyboard::Status::Done) return;
    if (reported_.lock() == kb) return;
    reported_ = kb;
    if (!LuaDone_) return;
    Lua::LuaFunction done = LuaDone_;  // the callback may replace itself
    EngineCallback::Run([&] { done.Call(); });
}

void InputFieldEx::Update() {
    CheckDone();
}

void InputFieldEx::LateUpdate() {
    CheckDone();
    if (!IsDestroyed()) InputField::LateUpdate();
}

void InputFieldEx::OnDestroy() {
    InputField::OnDestroy();
    LuaDone_ = {};
}
