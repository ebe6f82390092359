#pragma once
// The engine's UI widgets as the scripts see them.
#include <lua.hpp>

namespace VornEngine::Lua {

void BindWidgets(lua_State* L);

}  // namespace VornEngine::Lua
