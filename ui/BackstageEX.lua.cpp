/*
 * Registers BackstageEX with Lua and exposes its three callbacks as fields under their C++ names.
 */
#include "ui/BackstageEX.h"
#include "engine/lua/LuaBinding.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindBackstageEX(lua_State* L) {
    Class<BackstageEX>(L, "BackstageEX")
        .base<VornEngine::Component>()
        .field("on_pause", &BackstageEX::on_pause)
        .field("on_end_pause", &BackstageEX::on_end_pause)
        .field("updata", &BackstageEX::updata);
}
