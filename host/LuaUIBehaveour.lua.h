#pragma once
#include <lua.hpp>

namespace ZVFwk::Core {

// LuaUIBehaveour as the scripts see it.
void BindLuaUIBehaveour(lua_State* L);

}  // namespace ZVFwk::Core
