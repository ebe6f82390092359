#pragma once
// The Lua surface of the launcher folder: one binder per class, each beside its class in
// <Class>.lua.cpp, and the registration that runs them all.
#include <lua.hpp>

// Binds the launcher's parameters, view, component, download queue and unzip into L.
void RegisterLauncherBindings(lua_State* L);

void BindBootScene(lua_State* L);         // BootScene
void BindLanguage_config(lua_State* L);   // every built-in launcher text by name
void BindLauncher(lua_State* L);          // Launcher and its main-thread context
void BindLauncherDownLoad(lua_State* L);  // LauncherDownLoad and its queue items
void BindLauncherPatch(lua_State* L);     // LauncherPatch: the patcher's entry points and public state
void BindLauncherSpine(lua_State* L);     // LauncherSpine
// LauncherTool. loadLocalData takes the component to run its routine on:
// LauncherTool.loadLocalData(component, cb).
void BindLauncherTool(lua_State* L);
void BindLauncherUI(lua_State* L);      // LauncherUI
void BindLauncher_param(lua_State* L);  // Launcher_param; its JSON maps are live tables
// Logo; Start_Play runs the splash routine on the logo, LoadImage runs on the component given
// first: Logo.LoadImage(component, image, url, flag). localParam is a live table.
void BindLogo(lua_State* L);
void BindParam_config(lua_State* L);    // Param_config
// Md5Handle; its lists reach Lua as lists of LauncherDownLoad.dowmParam copies.
void BindMd5Handle(lua_State* L);
// ZipHandle and its ZipParam; the unzip callbacks reach Lua on the main thread.
void BindZipHandle(lua_State* L);
// ZipUtility, its UnzipCallback and the archive entries; a Lua table may stand in for the
// callback object.
void BindZipUtility(lua_State* L);
// LauncherApk; down_apk(launcher, oss_path, apk_ver) runs its routine on that launcher.
void BindLauncherApk(lua_State* L);
// LauncherObb
void BindLauncherObb(lua_State* L);
// LauncherLocalRes and its Action_param; the steps in their callback forms.
void BindLauncherLocalRes(lua_State* L);
// fix_src: fix() enters repair mode from the running game.
void BindFix_src(lua_State* L);
