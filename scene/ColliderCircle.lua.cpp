/*
 * Registers the trigger relay component with Lua.
 */
#include "scene/ColliderCircle.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"

using namespace VornEngine::Lua;

void BindColliderCircle(lua_State* L) {
    // Scripts receive contacts by assigning functions to these two fields; the C++ handlers are
    // not bound.
    Class<ColliderCircle>(L, "ColliderCircle")
        .base<VornEngine::Component>()
        .field("on_trigger_enter", &ColliderCircle::on_trigger_enter)
        .field("on_trigger_exit", &ColliderCircle::on_trigger_exit);
}
