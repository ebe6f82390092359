#include "launcher/LauncherBindings.h"

#include <memory>

#include "engine/lua/LuaBinding.h"
#include "launcher/LauncherObb.h"
#include "launcher/LauncherUI.h"

using namespace VornEngine::Lua;

void BindLauncherObb(lua_State* L) {
    Class<LauncherObb>(L, "LauncherObb")
        .staticField("launcherUI", &LauncherObb::launcherUI)
        .staticProperty(
            "mainThread", [] { return std::make_shared<MainThreadContext>(LauncherObb::mainThread); },
            [](MainThreadContext* c) { LauncherObb::mainThread = *Self(c); })
        .staticField("obb_state", &LauncherObb::obb_state)
        .function("check_obb",
                  [](std::function<void(std::string)> cb) { LauncherObb::check_obb(std::move(cb)); })
        .function("get_obb_path", [] { return LauncherObb::get_obb_path(); })
        .function("getPackageName", [] { return LauncherObb::getPackageName(); });
}
