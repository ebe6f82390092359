#pragma once
// Built-in native modules, registered by name and opened by the first require; and the list of
// binders that every new host state runs (each folder adds its own at start-up).
#include <lua.hpp>

namespace VornEngine::Lua {

using Binder = void (*)(lua_State* L);

class LuaModules {
public:
    // package.preload[name] = open
    static void Register(lua_State* L, const char* name, lua_CFunction open);
};

class LuaBinders {
public:
    static void Add(Binder binder);  // once per binder; a second Add of the same is ignored
    static void ApplyAll(lua_State* L);
};

}  // namespace VornEngine::Lua
