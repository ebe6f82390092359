#pragma once
// The UI layer as the scripts see it: rectangle transforms, canvases, graphics, pointer events
// and the event system, event entries, scroll views, layout groups, input fields, sliders, the
// clipboard, tweens, object cloning, the screen's size and the playing flag. Binds after the
// engine's and the widgets' classes (it extends them).
#include <lua.hpp>

namespace VornEngine::Lua {

void BindUiLayer(lua_State* L);

}  // namespace VornEngine::Lua
