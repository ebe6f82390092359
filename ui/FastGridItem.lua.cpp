/*
 * Registers FastGridItem with Lua as a component: three members as plain fields, and ID through
 * its getter alone.
 */
#include "ui/FastGridItem.h"
#include "engine/lua/LuaBinding.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindFastGridItem(lua_State* L) {
    Class<FastGridItem>(L, "FastGridItem")
        .base<VornEngine::Component>()
        .field("Index", &FastGridItem::Index)
        .field("Data", &FastGridItem::Data)
        .field("LuaUITable", &FastGridItem::LuaUITable)
        .property("ID", &FastGridItem::ID);
}
