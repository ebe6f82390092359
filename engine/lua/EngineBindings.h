#pragma once
// The engine's own classes as the scripts see them, under "VornEngine.": objects, scene objects,
// components, transforms, the application, time, the log, the preferences store, the value types
// the UI widgets and the UI layer.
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
// The UI layer: rectangle transforms, canvases, graphics, pointer events and the event system,
// event entries, scroll views, layout groups, input fields, sliders, the clipboard, tweens,
// object cloning, the screen's size and the playing flag. Extends the widgets' classes.
void BindUiLayer(lua_State* L);
// Fonts by name and the text widget's layout settings, preferred sizes and mesh.
void BindText(lua_State* L);
// Shaders, materials, property blocks, meshes, renderers and cameras.
void BindRender(lua_State* L);
// 2-D colliders, bodies, contacts and queries, grids and tile maps, the fixed step's length.
void BindPhysics(lua_State* L);

}  // namespace VornEngine::Lua
