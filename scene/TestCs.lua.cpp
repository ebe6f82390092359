#include "scene/TestCs.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"

using namespace VornEngine::Lua;

void BindTestCs(lua_State* L) {
    Class<TestCs>(L, "TestCs").base<VornEngine::Component>();
    TestCs::hooks();  // Lua may install replacements from now on
}
