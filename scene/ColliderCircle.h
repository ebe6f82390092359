#pragma once
// Relays the trigger contacts of the 2-D colliders on its object to Lua: another collider
// entering or leaving a trigger calls on_trigger_enter(other) or on_trigger_exit(other) when set
// (other is nil on exit when that collider was destroyed). Called from the physics step on the
// main thread; each call runs protected: a Lua error is logged and the game goes on.
#include "engine/Collider2DListener.h"
#include "engine/Component.h"
#include "engine/lua/LuaRef.h"

class ColliderCircle : public VornEngine::Component, public VornEngine::Collider2DListener {
public:
    VornEngine::Lua::LuaFunction on_trigger_enter;  // (Collider2D other)
    VornEngine::Lua::LuaFunction on_trigger_exit;   // (Collider2D other)

    void OnTriggerEnter2D(VornEngine::Collider2D* other) override;
    void OnTriggerExit2D(VornEngine::Collider2D* other) override;
};
