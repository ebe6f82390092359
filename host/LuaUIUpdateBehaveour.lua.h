#pragma once
#include <lua.hpp>

namespace ZVFwk::Core {

// LuaUIUpdateBehaveour as the scripts see it.
void BindLuaUIUpdateBehaveour(lua_State* L);

}  // namespace ZVFwk::Core
