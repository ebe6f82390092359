#pragma once
// Relays to Lua, through the callbacks the scripts set: the frame time every frame (updata), and
// the application's pause (on_pause) and resume (on_end_pause) while the component is enabled.
// An unset callback is skipped; one that raises an error is logged and the component goes on.
// The callbacks are kept until they are replaced or the component goes away. Main thread only.
#include "engine/Component.h"
#include "engine/lua/LuaRef.h"

class BackstageEX : public VornEngine::Component {
public:
    VornEngine::Lua::LuaFunction on_pause;      // ()
    VornEngine::Lua::LuaFunction on_end_pause;  // ()
    VornEngine::Lua::LuaFunction updata;        // (frame time in seconds)

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnApplicationPause(bool paused);
    int pauseSubscription_ = 0;
};
