/*
 * Registers FixScreenAuto with Lua as a component and binds its four resolution values as fields,
 * so scripts can read what Awake left in them.
 */
#include "ui/FixScreenAuto.h"
#include "engine/lua/LuaBinding.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindFixScreenAuto(lua_State* L) {
    Class<FixScreenAuto>(L, "FixScreenAuto")
        .base<VornEngine::Component>()
        .field("ResolutionWidth", &FixScreenAuto::ResolutionWidth)
        .field("ResolutionHeight", &FixScreenAuto::ResolutionHeight)
        .field("ResolutionOffset", &FixScreenAuto::ResolutionOffset)
        .field("ResolutionScale", &FixScreenAuto::ResolutionScale);
}
