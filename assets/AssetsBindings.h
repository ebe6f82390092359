#pragma once
// The Lua surface of the assets folder: ABConf, EditLoadCheck and AsyncJust under their own
// names, with the engine's thread priority levels as host.VornEngine.ThreadPriority.
#include <lua.hpp>

void RegisterAssetsBindings(lua_State* L);

void BindABConf(lua_State* L);
void BindEditLoadCheck(lua_State* L);
void BindAsyncJust(lua_State* L);
