#pragma once
#include <lua.hpp>

namespace ZVFwk::Core {

// ZVLuaEnv, LuaLoader and MainBehaviour as the scripts see them.
void BindLuaHost(lua_State* L);

}  // namespace ZVFwk::Core
