/*
 * Registers the curve test with Lua as a component without members of its own.
 */
#include "scene/UILineTest.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"

using namespace VornEngine::Lua;

void BindUILineTest(lua_State* L) {
    Class<UILineTest>(L, "UILineTest").base<VornEngine::Component>();
}
