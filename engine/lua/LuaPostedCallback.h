#pragma once
// A Lua function handed to code that may call back on a worker thread: each call is posted to
// the main thread and runs there in the order posted, so Lua is only ever touched on the main
// thread. A Lua error in the function is logged by the post queue.
#include <functional>
#include <utility>

#include "engine/MainThread.h"
#include "engine/lua/LuaRef.h"
#include "engine/lua/LuaStack.h"

namespace VornEngine::Lua {

// An empty function for an empty reference. The arguments are moved into the post, so that each
// is copied once, when the callback is called.
template <class... A>
std::function<void(A...)> PostedCallback(LuaFunction fn) {
    if (!fn) return nullptr;
    return [fn](A... args) {
        MainThread::Post([fn, ... args = std::move(args)] { fn.Call(args...); });
    };
}

}  // namespace VornEngine::Lua
