#include "launcher/LauncherBindings.h"

#include "engine/lua/LuaBinding.h"
#include "launcher/Param_config.h"

using namespace VornEngine::Lua;

void BindParam_config(lua_State* L) {
    Class<Param_config>(L, "Param_config")
        .staticField("Param_config_json", &Param_config::Param_config_json)
        .staticField("Umeng_key", &Param_config::Umeng_key)
        .staticField("Umeng_channel", &Param_config::Umeng_channel)
        .staticField("pack_ver", &Param_config::pack_ver)
        .staticField("online_param", &Param_config::online_param)
        .staticField("bugly_appid", &Param_config::bugly_appid)
        .staticField("ab_pack_ver", &Param_config::ab_pack_ver)
        .staticField("sdk", &Param_config::sdk)
        .staticField("apk_ver", &Param_config::apk_ver)
        .staticField("server_URL", &Param_config::server_URL)
        .staticField("big_package_ver", &Param_config::big_package_ver);
}
