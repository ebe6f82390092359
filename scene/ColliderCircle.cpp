#include "scene/ColliderCircle.h"

#include "engine/Collider2D.h"
#include "engine/EngineCallback.h"
#include "engine/lua/LuaStack.h"

namespace {

// The reference is copied first, so that a callback that overwrites its own field does not
// release the function while it runs.
void Relay(const VornEngine::Lua::LuaFunction& fn, VornEngine::Collider2D* other) {
    if (!fn) return;
    VornEngine::Lua::LuaFunction f = fn;
    VornEngine::EngineCallback::Run([&] { f.Call(other); });
}

}  // namespace

void ColliderCircle::OnTriggerEnter2D(VornEngine::Collider2D* other) {
    Relay(on_trigger_enter, other);
}

void ColliderCircle::OnTriggerExit2D(VornEngine::Collider2D* other) {
    Relay(on_trigger_exit, other);
}
