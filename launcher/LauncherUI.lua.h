#pragma once
#include <lua.hpp>

// LauncherUI as the scripts see it.
void BindLauncherUI(lua_State* L);
