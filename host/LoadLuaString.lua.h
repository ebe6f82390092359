#pragma once
#include <lua.hpp>

namespace ZVFwk::Core {

// LoadLuaString as the scripts see it.
void BindLoadLuaString(lua_State* L);

}  // namespace ZVFwk::Core
