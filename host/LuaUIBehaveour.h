#pragma once
// Tells the Lua framework when a Lua-driven view starts and ends: a "ui" event with the view's
// context table when the component starts (then the optional start callback) and when it is
// destroyed. Its Lua references stay until the component itself goes.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/lua/LuaRef.h"

namespace ZVFwk::Core {

class LuaUIBehaveour : public VornEngine::Component {
public:
    std::string luaUIName;             // for Lua's own use
    VornEngine::Lua::LuaTable luaCtx;  // set by Lua before the component starts
    std::function<void()> startCb;     // optional, run after the "start" event

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace ZVFwk::Core
