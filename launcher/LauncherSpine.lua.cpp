/*
 * Registers LauncherSpine with Lua as a Component whose `spine` field scripts reach by name.
 */
#include "launcher/LauncherBindings.h"

#include "engine/lua/LuaBinding.h"
#include "launcher/LauncherSpine.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

void BindLauncherSpine(lua_State* L) {
    Class<LauncherSpine>(L, "LauncherSpine").base<Component>().field("spine", &LauncherSpine::spine);
}
