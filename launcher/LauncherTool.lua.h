#pragma once
#include <lua.hpp>

// LauncherTool as the scripts see it. loadLocalData takes the component to run its routine
// on: LauncherTool.loadLocalData(component, cb).
void BindLauncherTool(lua_State* L);
