#include "launcher/LauncherBindings.h"

#include "engine/Component.h"
#include "engine/lua/LuaBinding.h"
#include "engine/lua/LuaJson.h"
#include "engine/lua/LuaLiveMap.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherTool.h"

using namespace VornEngine::Lua;

void BindLauncherTool(lua_State* L) {
    Class<LauncherTool>(L, "LauncherTool")
        .staticField("launcher", &LauncherTool::launcher)
        .staticField("platformWin", &LauncherTool::platformWin)
        .staticField("platformAndroid", &LauncherTool::platformAndroid)
        .staticField("platformIos", &LauncherTool::platformIos)
        .staticField("src", &LauncherTool::src)
        .staticField("dst", &LauncherTool::dst)
        .staticField("dst_ab", &LauncherTool::dst_ab)
        .staticField("dst_ab_zip", &LauncherTool::dst_ab_zip)
        .staticField("dst_lua", &LauncherTool::dst_lua)
        .staticField("dst_lua_zip", &LauncherTool::dst_lua_zip)
        .staticField("dst_conf_lua_zip", &LauncherTool::dst_conf_lua_zip)
        .staticField("dst_src_lua_zip", &LauncherTool::dst_src_lua_zip)
        .staticField("dst_package", &LauncherTool::dst_package)
        .staticField("ab_pack_ver", &LauncherTool::ab_pack_ver)
        .staticField("onlineParamUrl", &LauncherTool::onlineParamUrl)
        .staticProperty(
            "localParam",
            [](RawState s) {
                PushLiveJson(s.L, &LauncherTool::localParam);
                return 1;
            },
            [](RawState s) {
                LauncherTool::localParam = ToJsonValue(s.L, 1);
                return 0;
            })
        .function("Init", [] { LauncherTool::Init(); })
        .function("loadLocalData",
                  [](VornEngine::Component* host, std::function<void()> cb) {
                      Self(host)->StartRoutine(LauncherTool::loadLocalData(std::move(cb)));
                  })
        .function("getOSSPlatformString", [] { return LauncherTool::getOSSPlatformString(); })
        .function("number_format", [](int64_t b) { return LauncherTool::number_format(b); })
        .function("QuitApp", [] { LauncherTool::QuitApp(); });
}
