/*
 * Hands 2-D physics contacts to the Lua functions that scripts have stored on the component. Each
 * handler passes its own field and the contact to one shared Relay, which makes the call through
 * EngineCallback.
 */
#include "scene/ColliderCommon.h"

#include "engine/Collider2D.h"
#include "engine/Collision2D.h"
#include "engine/EngineCallback.h"
#include "engine/lua/LuaStack.h"

namespace {

// The reference is copied first, so that a callback that overwrites its own field does not
// release the function while it runs.
template <class A>
void Relay(const VornEngine::Lua::LuaFunction& fn, const A& arg) {
    // An unset callback is skipped, so a script assigns just the ones it needs.
    if (!fn) return;
    VornEngine::Lua::LuaFunction f = fn;
    // The lambda holds f and arg by reference, so it has to run before Relay returns.
    VornEngine::EngineCallback::Run([&] { f.Call(arg); });
}

}  // namespace

void ColliderCommon::OnTriggerEnter2D(VornEngine::Collider2D* other) {
    Relay(on_trigger_enter, other);
}

void ColliderCommon::OnTriggerExit2D(VornEngine::Collider2D* other) {
    Relay(on_trigger_exit, other);
}

// The shared pointer itself is passed to Lua here, unlike the raw pointer of the trigger handlers.
void ColliderCommon::OnCollisionEnter2D(const std::shared_ptr<VornEngine::Collision2D>& collision) {
    Relay(on_collision_enter, collision);
}

void ColliderCommon::OnCollisionStay2D(const std::shared_ptr<VornEngine::Collision2D>& collision) {
    Relay(on_collision_stay, collision);
}

void ColliderCommon::OnCollisionExit2D(const std::shared_ptr<VornEngine::Collision2D>& collision) {
    Relay(on_collision_exit, collision);
}

// The tags are copied but the five callbacks are not, so a script must set them again on a clone.
void ColliderCommon::CopyFrom(const VornEngine::Component& source, const VornEngine::CloneMap& map) {
    Component::CopyFrom(source, map);
    auto& from = static_cast<const ColliderCommon&>(source);
    triggerType = from.triggerType;
    triggerParam = from.triggerParam;
}
