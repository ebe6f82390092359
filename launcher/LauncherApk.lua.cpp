#include "launcher/LauncherBindings.h"

#include "engine/lua/LuaBinding.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherApk.h"

using namespace VornEngine::Lua;

void BindLauncherApk(lua_State* L) {
    // down_apk runs its routine on the launcher it is given.
    Class<LauncherApk>(L, "LauncherApk")
        .constructor<>()
        .method("down_apk",
                [](LauncherApk* apk, Launcher* launcher, std::string oss_path, std::string apk_ver) {
                    Self(launcher)->StartRoutine(
                        Self(apk)->down_apk(Self(launcher), std::move(oss_path), std::move(apk_ver)));
                });
}
