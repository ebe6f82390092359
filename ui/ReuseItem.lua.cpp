#include <memory>

#include "engine/lua/LuaBinding.h"
#include "ui/ReuseItem.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindReuseItem(lua_State* L) {
    Class<ReuseItem>(L, "ReuseItem")
        .function("New", [] { return std::make_shared<ReuseItem>(); })
        .field("genIndex", &ReuseItem::genIndex)
        .field("index", &ReuseItem::index)
        .field("o", &ReuseItem::o)
        .field("uiid", &ReuseItem::uiid);
}
