#pragma once
// The Lua surface of the platform folder.
#include <lua.hpp>

// Binds the activity bridges, the crypto toolbox and the socket test client into L.
void RegisterPlatformBindings(lua_State* L);
