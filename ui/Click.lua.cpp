/*
 * Exposes Click and its two events to Lua; each getter returns the component's own event, not a
 * copy.
 */
#include "ui/Click.h"
#include "engine/lua/LuaBinding.h"
#include "ui/ComponentEvent.lua.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindClick(lua_State* L) {
    Class<Click>(L, "Click")
        .base<VornEngine::Component>()
        .property("onClickDown", [](Click* c) { return &Self(c)->onClickDown; })
        .property("onClickUp", [](Click* c) { return &Self(c)->onClickUp; });
    // Gives both events their listener methods.
    VornUi::BindComponentEvent<Click::ClickEvent, VornEngine::PointerEventData&>(L, "Click.ClickEvent");
}
