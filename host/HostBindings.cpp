#include "host/HostBindings.h"

#include "engine/lua/EngineBindings.h"
#include "host/LuaLoader.lua.h"

namespace ZVFwk::Core {

void RegisterHostBindings(lua_State* L) {
    VornEngine::Lua::BindEngine(L);
    BindLuaHost(L);
}

}  // namespace ZVFwk::Core
