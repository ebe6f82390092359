#pragma once
// A Lua machine for a test, and the two ways the tests run a function body in it and read its
// first result as `tostring` gives it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/lua/LuaError.h"
#include "engine/lua/LuaState.h"

namespace VornTest {

using Binder = void (*)(lua_State*);

// Runs each binder (a folder's registration, or one class's binder) on L, in order.
inline void ApplyBinders(lua_State* L, std::initializer_list<Binder> binders) {
    for (Binder bind : binders) bind(L);
}

// Runs `body` as the body of a Lua function; a Lua error reaches the caller as a LuaError.
inline std::string LuaEval(VornEngine::Lua::LuaState& lua, const std::string& body) {
    lua.DoString("__r = tostring((function() " + body + " end)())");
    lua_getglobal(lua, "__r");
    std::string r = lua_tostring(lua, -1);
    lua_pop(lua, 1);
    return r;
}

// The same, with a Lua error given back as "!" and its message.
inline std::string LuaRun(VornEngine::Lua::LuaState& lua, const std::string& body) {
    try {
        return LuaEval(lua, body);
    } catch (const VornEngine::Lua::LuaError& e) {
        return "!" + e.message();
    }
}

// A fixture with a fresh Lua machine; each test binds in it what it reaches.
class LuaFixture : public ::testing::Test {
protected:
    void Bind(std::initializer_list<Binder> binders) { ApplyBinders(lua, binders); }
    std::string Eval(const std::string& body) { return LuaEval(lua, body); }
    std::string Run(const std::string& body) { return LuaRun(lua, body); }

    VornEngine::Lua::LuaState lua;
};

}  // namespace VornTest
