/*
 * Exposes Drag and its three events to Lua; each getter returns the address of the component's own
 * event.
 */
#include "ui/Drag.h"
#include "engine/lua/LuaBinding.h"
#include "ui/ComponentEvent.lua.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindDrag(lua_State* L) {
    Class<Drag>(L, "Drag")
        .base<VornEngine::Component>()
        .property("onDragBegin", [](Drag* d) { return &Self(d)->onDragBegin; })
        .property("onDrag", [](Drag* d) { return &Self(d)->onDrag; })
        .property("onDragEnd", [](Drag* d) { return &Self(d)->onDragEnd; });
    // One binding serves all three, which share this type.
    VornUi::BindComponentEvent<Drag::DragEvent, VornEngine::PointerEventData&>(L, "Drag.DragEvent");
}
