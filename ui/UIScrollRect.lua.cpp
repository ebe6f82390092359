/*
 * Makes both drag callbacks fields that scripts can assign, on top of the members bound for
 * ScrollRect.
 */
#include "ui/UIScrollRect.h"
#include "engine/lua/LuaBinding.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindUIScrollRect(lua_State* L) {
    Class<UIScrollRect>(L, "UIScrollRect")
        .base<VornEngine::ScrollRect>()
        .field("LuaOnBeginDrag", &UIScrollRect::LuaOnBeginDrag)
        .field("LuaOnEndDrag", &UIScrollRect::LuaOnEndDrag);
}
