#pragma once
// Relays the trigger and collision contacts of the 2-D colliders on its object to Lua, each
// callback when set: on_trigger_enter and on_trigger_exit get the other collider (nil on exit
// when it was destroyed); on_collision_enter, on_collision_stay (every physics step after the
// first) and on_collision_exit get the collision record. `triggerType` and `triggerParam` are
// tags for the scripts; the component does not read them. Called from the physics step on the
// main thread; each call runs protected: a Lua error is logged and the game goes on.
#include <string>

#include "engine/Collider2DListener.h"
#include "engine/Component.h"
#include "engine/lua/LuaRef.h"

class ColliderCommon : public VornEngine::Component, public VornEngine::Collider2DListener {
public:
    std::string triggerType;
    std::string triggerParam;
    VornEngine::Lua::LuaFunction on_trigger_enter;    // (Collider2D other)
    VornEngine::Lua::LuaFunction on_trigger_exit;     // (Collider2D other)
    VornEngine::Lua::LuaFunction on_collision_enter;  // (Collision2D collision)
    VornEngine::Lua::LuaFunction on_collision_exit;   // (Collision2D collision)
    VornEngine::Lua::LuaFunction on_collision_stay;   // (Collision2D collision)

    void OnTriggerEnter2D(VornEngine::Collider2D* other) override;
    void OnTriggerExit2D(VornEngine::Collider2D* other) override;
    void OnCollisionEnter2D(const std::shared_ptr<VornEngine::Collision2D>& collision) override;
    void OnCollisionStay2D(const std::shared_ptr<VornEngine::Collision2D>& collision) override;
    void OnCollisionExit2D(const std::shared_ptr<VornEngine::Collision2D>& collision) override;

protected:
    void CopyFrom(const VornEngine::Component& source, const VornEngine::CloneMap& map) override;
};
