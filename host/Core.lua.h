#pragma once
#include <lua.hpp>

namespace ZVFwk::Core {

// Core as the scripts see it.
void BindCore(lua_State* L);

}  // namespace ZVFwk::Core
