#include "launcher/LauncherBindings.h"

#include "engine/lua/LuaBinding.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherUI.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

void BindLauncher(lua_State* L) {
    Class<Launcher>(L, "Launcher")
        .base<Component>()
        .property(
            "launcherUI", [](Launcher* l) { return Self(l)->launcherUI.get(); },
            [](Launcher* l, LauncherUI* ui) { Self(l)->launcherUI = ui; })
        .staticField("delaySecond", &Launcher::delaySecond);
}
