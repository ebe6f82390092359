#pragma once
#include <lua.hpp>

// LauncherDownLoad and its queue items as the scripts see them.
void BindLauncherDownLoad(lua_State* L);
