/*
 * Registers the type and its base class; it adds no members for scripts.
 */
#include "launcher/BootScene.h"
#include "launcher/LauncherBindings.h"

#include "engine/lua/LuaBinding.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

void BindBootScene(lua_State* L) {
    Class<BootScene>(L, "BootScene").base<Component>();
}
