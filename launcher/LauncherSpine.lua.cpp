#include "launcher/LauncherBindings.h"

#include "engine/lua/LuaBinding.h"
#include "launcher/LauncherSpine.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

void BindLauncherSpine(lua_State* L) {
    Class<LauncherSpine>(L, "LauncherSpine")
        .base<Component>()
        .property(
            "spine", [](LauncherSpine* s) { return Self(s)->spine.get(); },
            [](LauncherSpine* s, SkeletonPlayer* a) { Self(s)->spine = a; });
}
