// A Lua function held in C++ runs only on the main thread: a call from a worker is a clear
// error that leaves the state untouched.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "engine/MainThread.h"
#include "engine/lua/LuaBinding.h"

namespace VornEngine::Lua {
namespace {

TEST(LuaFunctionThreadTest, ACallOffTheMainThreadThrowsBeforeTouchingTheState) {
    MainThread::Adopt();
    LuaState lua;
    lua.DoString("calls = 0; function bump(n) calls = calls + n; return calls end");
    lua_getglobal(lua, "bump");
    LuaFunction bump(lua, -1);
    lua_pop(lua, 1);
    int top = lua_gettop(lua);

    std::string callError, invokeError;
    std::thread worker([&] {
        try {
            bump.Call(1);
        } catch (const std::logic_error& e) {
            callError = e.what();
        }
        try {
            bump.Invoke<int>(1);
        } catch (const std::logic_error& e) {
            invokeError = e.what();
        }
    });
    worker.join();
    EXPECT_EQ(callError, "LuaFunction called off the main thread");
    EXPECT_EQ(invokeError, "LuaFunction called off the main thread");
    EXPECT_EQ(lua_gettop(lua), top);
    EXPECT_EQ(bump.Invoke<int>(2), 2);  // the main thread's calls go on
}

}  // namespace
}  // namespace VornEngine::Lua
