#include "launcher/LauncherBindings.h"

#include "engine/lua/LuaBinding.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherUI.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

void BindLauncher(lua_State* L) {
    Class<Launcher>(L, "Launcher")
        .base<Component>()
        .field("launcherUI", &Launcher::launcherUI)
        .staticField("delaySecond", &Launcher::delaySecond);
}
