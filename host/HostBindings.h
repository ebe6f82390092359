#pragma once
// The Lua surface of the host folder: one binder per class, each beside its class in
// <Class>.lua.cpp, and the registration that runs them all.
#include <lua.hpp>

namespace ZVFwk::Core {

// Binds the engine's own classes, then every host class, into L.
void RegisterHostBindings(lua_State* L);

void BindCore(lua_State* L);                  // Core
void BindDestroyEvent(lua_State* L);          // DestroyEvent
void BindExtension(lua_State* L);             // Extension
void BindGenConfig(lua_State* L);             // Qel.GenConfig
void BindGameObjectSeek(lua_State* L);        // GameObjectSeek and its GameObjectBind records
void BindLoadLuaString(lua_State* L);         // LoadLuaString
void BindLua(lua_State* L);                   // Lua.AddComponent
void BindLuaHost(lua_State* L);               // ZVLuaEnv, LuaLoader and MainBehaviour
void BindLuaUIBehaveour(lua_State* L);        // LuaUIBehaveour
void BindLuaUIUpdateBehaveour(lua_State* L);  // LuaUIUpdateBehaveour
void BindUILink(lua_State* L);                // UILink and its BindUI records

}  // namespace ZVFwk::Core

namespace Fwk::Util {

// DownloadTask and its request (the engine's HttpRequest: state, url, isDone, Abort).
void BindDownloadTask(lua_State* L);
// Fwk.Util.Downloader (DownloadTask included).
void BindDownloader(lua_State* L);

}  // namespace Fwk::Util
