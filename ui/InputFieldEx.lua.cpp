/*
 * Binds InputFieldEx on top of the engine's input field. BeginEdit is handed out by address, so
 * scripts reach the field's own event.
 */
#include "ui/InputFieldEx.h"
#include "engine/lua/LuaBinding.h"
#include "ui/ComponentEvent.lua.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindInputFieldEx(lua_State* L) {
    Class<InputFieldEx>(L, "InputFieldEx")
        .base<VornEngine::InputField>()
        .property("BeginEdit", [](InputFieldEx* f) { return &Self(f)->BeginEdit; })
        .method("AddDoneEvent", &InputFieldEx::AddDoneEvent)
        .method("CopyClipboardToText", &InputFieldEx::CopyClipboardToText);
    // The BeginEdit property yields this type, so it is registered too.
    VornUi::BindComponentEvent<InputFieldEx::PressEvent>(L, "InputFieldEx.PressEvent");
}
