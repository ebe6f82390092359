#pragma once
// The owner of one Lua state. References held in C++ (LuaFunction, LuaTable) keep the state's
// core alive and are released on the main thread: at once there, or by the next Tick when their
// holder went away on another thread.
#include <lua.hpp>

#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace VornEngine::Lua {

struct StateCore {
    lua_State* L = nullptr;  // null once the state is closed
    std::mutex mutex;
    std::vector<int> pendingUnrefs;
    void Release(int ref);
};

class LuaState {
public:
    // A new state with the standard libraries open and the root table "host".
    LuaState();
    ~LuaState();  // closes the state
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    lua_State* get() const { return core_->L; }
    operator lua_State*() const { return core_->L; }
    const std::shared_ptr<StateCore>& core() const { return core_; }

    // The per-frame housekeeping: releases references queued by other threads.
    void Tick();

    // Runs `code` under `chunkName`; a Lua error is thrown as LuaError.
    void DoString(std::string_view code, const char* chunkName = "chunk");

    static StateCore* CoreOf(lua_State* L);
    static std::shared_ptr<StateCore> SharedCoreOf(lua_State* L);

private:
    std::shared_ptr<StateCore> core_;
};

// Calls the function below `nargs` arguments on the stack with a traceback handler; a Lua error
// is popped and thrown as LuaError. Leaves `nresults` results.
void ProtectedCall(lua_State* L, int nargs, int nresults);

// The message handler of ProtectedCall, for a caller that pushes it below the function itself.
int TracebackHandler(lua_State* L);
// After a lua_pcall with TracebackHandler failed: pops the error and throws it as LuaError.
[[noreturn]] void ThrowCallError(lua_State* L);

// Replaces the value at the top with value[key], metamethods honoured; a Lua error (a failing
// __index, a value that cannot be indexed) pops the value and is thrown as LuaError.
void ProtectedGetField(lua_State* L, std::string_view key);
// With the table below the new value at the top: table[key] = value, both popped; a Lua error
// pops both and is thrown as LuaError.
void ProtectedSetField(lua_State* L, std::string_view key);

// Runs the per-frame housekeeping of the state that owns L.
void HousekeepingTick(lua_State* L);

}  // namespace VornEngine::Lua
