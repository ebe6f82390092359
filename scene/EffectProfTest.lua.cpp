/*
 * Registers the effect test component with Lua, adding no members to those of its base.
 */
#include "scene/EffectProfTest.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"

using namespace VornEngine::Lua;

void BindEffectProfTest(lua_State* L) {
    Class<EffectProfTest>(L, "EffectProfTest").base<VornEngine::Component>();
}
