#pragma once
#include <lua.hpp>

#include "engine/Json.h"

// Launcher_param as the scripts see it; its string-keyed maps read as Lua tables.
void BindLauncher_param(lua_State* L);

// JSON values as Lua values: objects and arrays as tables, null as nil.
void PushJsonValue(lua_State* L, const VornEngine::JsonValue& value);
// A Lua value as JSON: a table with only the keys 1..n is an array, any other table an object.
// A table nested deeper than Json::kMaxDepth (one that holds itself) throws std::runtime_error.
VornEngine::JsonValue ToJsonValue(lua_State* L, int idx);
