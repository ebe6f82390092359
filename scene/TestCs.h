#pragma once
// A development check of the per-method replacement hooks: Lua may replace its start-up
// ("Start"), its per-frame step ("Update") and its constructor (".ctor"), each called with the
// component. Unreplaced, the start-up shows "old_text" in the first text component at or below
// its object; the step and the constructor do nothing. Main thread only.
#include "engine/Component.h"
#include "engine/lua/LuaHooks.h"

class TestCs : public VornEngine::Component {
public:
    TestCs();
    static VornEngine::Lua::HookTable& hooks();

protected:
    void Start() override;
    void Update() override;
};
