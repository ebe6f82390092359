#pragma once
#include <lua.hpp>

namespace ZVFwk::Core {

// Lua.AddComponent as the scripts see it.
void BindLua(lua_State* L);

}  // namespace ZVFwk::Core
