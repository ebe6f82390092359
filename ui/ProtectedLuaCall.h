#pragma once
// Calls a Lua function that a UI component holds, protected: an error it raises is logged and
// the component goes on. The reference is copied first, so a callback that overwrites or
// releases the component's field does not release the function while it runs.
#include <optional>
#include <utility>

#include "engine/EngineCallback.h"
#include "engine/lua/LuaStack.h"

// False when the function is unset or raised an error.
template <class... A>
bool ProtectedLuaCall(const VornEngine::Lua::LuaFunction& fn, A&&... args) {
    if (!fn) return false;
    VornEngine::Lua::LuaFunction f = fn;
    return VornEngine::EngineCallback::Run([&] { f.Call(std::forward<A>(args)...); });
}

// The function's first result; nothing when it is unset, raised an error or gave no such value.
template <class R, class... A>
std::optional<R> ProtectedLuaInvoke(const VornEngine::Lua::LuaFunction& fn, A&&... args) {
    if (!fn) return std::nullopt;
    VornEngine::Lua::LuaFunction f = fn;
    std::optional<R> result;
    VornEngine::EngineCallback::Run([&] { result = f.template Invoke<R>(std::forward<A>(args)...); });
    return result;
}
