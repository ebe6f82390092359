#pragma once
#include <lua.hpp>

namespace ZVFwk::Core {

// DestroyEvent as the scripts see it.
void BindDestroyEvent(lua_State* L);

}  // namespace ZVFwk::Core
