#pragma once
#include <lua.hpp>

// LauncherSpine as the scripts see it.
void BindLauncherSpine(lua_State* L);
