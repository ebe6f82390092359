/*
 * Binds the component to Lua under its base class, with `fix` taking its receiver through `Self`.
 */
#include "launcher/fix_src.h"

#include "engine/lua/LuaBinding.h"
#include "launcher/LauncherBindings.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

void BindFix_src(lua_State* L) {
    Class<fix_src>(L, "fix_src").base<Component>().method("fix", [](fix_src* f) { Self(f)->fix(); });
}
