#pragma once
// The Lua surface of the host folder.
#include <lua.hpp>

namespace ZVFwk::Core {

// Binds every host class into L.
void RegisterHostBindings(lua_State* L);

}  // namespace ZVFwk::Core
