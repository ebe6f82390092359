#pragma once
// The Lua surface of the assets folder: ABConf, EditLoadCheck and AsyncJust under their own
// names, with the engine's thread priority levels as host.VornEngine.ThreadPriority; AbItem,
// AbMgr and AbMgrV2 with the engine's bundle and asset classes they hand out, and the hook
// installer host.VornEngine.LuaHooks.
#include <lua.hpp>

void RegisterAssetsBindings(lua_State* L);

void BindABConf(lua_State* L);
void BindEditLoadCheck(lua_State* L);
void BindAsyncJust(lua_State* L);
void BindBundleAssets(lua_State* L);
void BindAbItem(lua_State* L);
void BindAbMgr(lua_State* L);
void BindAbMgrV2(lua_State* L);
