/*
 * Registers the trigger and collision relay component with Lua, its tags and callbacks alike as
 * fields.
 */
#include "scene/ColliderCommon.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"

using namespace VornEngine::Lua;

void BindColliderCommon(lua_State* L) {
    using T = ColliderCommon;
    // The handlers themselves are not bound, so a script listens by assigning a function to an on_
    // field. Scripts use these strings as the field names.
    Class<T>(L, "ColliderCommon")
        .base<VornEngine::Component>()
        .field("triggerType", &T::triggerType)
        .field("triggerParam", &T::triggerParam)
        .field("on_trigger_enter", &T::on_trigger_enter)
        .field("on_trigger_exit", &T::on_trigger_exit)
        .field("on_collision_enter", &T::on_collision_enter)
        .field("on_collision_exit", &T::on_collision_exit)
        .field("on_collision_stay", &T::on_collision_stay);
}
