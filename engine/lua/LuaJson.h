#pragma once
// JSON values and Lua values. Both directions convert in C++ and report a failure as a C++
// exception (std::runtime_error), never as a Lua error: called from a bound function, the
// dispatch turns it into the Lua error once no C++ frame is left to skip.
#include <lua.hpp>

#include "engine/Json.h"

namespace VornEngine::Lua {

// Objects and arrays as new tables, null as nil. Throws when the Lua stack cannot grow.
void PushJsonValue(lua_State* L, const JsonValue& value);
// A Lua value as JSON: a table with only the keys 1..n is an array, any other table an object
// (keys that are neither strings nor numbers are left out); a live JSON table gives a copy of
// its current value; functions and other values are null.
// A table nested deeper than Json::kMaxDepth (one that holds itself) throws.
JsonValue ToJsonValue(lua_State* L, int idx);

}  // namespace VornEngine::Lua
