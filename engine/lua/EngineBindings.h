#pragma once
// The engine's own classes as the scripts see them, under "VornEngine.": objects, scene objects,
// components, transforms, the application, time, the log, the preferences store, the value types
// and the UI widgets.
#include <lua.hpp>

namespace VornEngine::Lua {

// Everything below, in the order that bases come before the classes that name them.
void RegisterEngineBindings(lua_State* L);

void BindEngine(lua_State* L);      // objects, scene objects, components, transforms, services
void BindValueTypes(lua_State* L);  // vectors, quaternion, colour, rectangle, bounds, rays
// VornEngine.Preferences: strings as they are; ints and floats stored as their decimal text, and
// a stored text that is not one reads as the default.
void BindPreferences(lua_State* L);
void BindWidgets(lua_State* L);  // VornEngine.UI.* and the video player

}  // namespace VornEngine::Lua
