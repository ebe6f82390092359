#pragma once
// The Lua surface of the launcher folder.
#include <lua.hpp>

// Binds the launcher's parameters, view, component and download queue into L.
void RegisterLauncherBindings(lua_State* L);
