#include "launcher/LauncherBindings.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/lua/LuaBinding.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherUI.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

void BindLauncher(lua_State* L) {
    // The context holds no state: Lua gets a copy of its own, which outlives the component.
    Class<MainThreadContext>(L, "MainThreadContext")
        .method("Post", [](MainThreadContext* c, std::function<void()> fn) {
            if (!fn) throw std::invalid_argument("Post: a function is needed");
            Self(c)->Post(std::move(fn));
        });
    Class<Launcher>(L, "Launcher")
        .base<Component>()
        .field("launcherUI", &Launcher::launcherUI)
        .staticField("delaySecond", &Launcher::delaySecond)
        .method("init_all", [](Launcher* l) { Self(l)->init_all(); })
        .method("func", [](Launcher* l, std::string json) { Self(l)->func(json); })
        .method("login", [](Launcher* l) { Self(l)->login(); })
        .method("update_package", [](Launcher* l) { Self(l)->update_package(); })
        .property("mainThread",
                  [](Launcher* l) { return std::make_shared<MainThreadContext>(Self(l)->mainThread); });
}
