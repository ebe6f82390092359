#pragma once
#include <lua.hpp>

// Launcher as the scripts see it.
void BindLauncher(lua_State* L);
