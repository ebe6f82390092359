#include "host/HostBindings.h"

#include "engine/lua/LuaBinding.h"
#include "host/LuaUIBehaveour.h"

namespace ZVFwk::Core {

using namespace VornEngine::Lua;

void BindLuaUIBehaveour(lua_State* L) {
    Class<LuaUIBehaveour>(L, "ZVFwk.Core.LuaUIBehaveour")
        .base<VornEngine::Component>()
        .field("luaUIName", &LuaUIBehaveour::luaUIName)
        .field("luaCtx", &LuaUIBehaveour::luaCtx)
        .field("startCb", &LuaUIBehaveour::startCb);
}

}  // namespace ZVFwk::Core
