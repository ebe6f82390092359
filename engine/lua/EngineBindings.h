#pragma once
// The engine's own classes as the scripts see them: objects, scene objects, components,
// transforms, the application and the log.
#include <lua.hpp>

namespace VornEngine::Lua {

void BindEngine(lua_State* L);

}  // namespace VornEngine::Lua
