#include "launcher/LauncherBindings.h"

#include "engine/HttpClient.h"
#include "engine/lua/LuaBinding.h"
#include "engine/lua/LuaJson.h"
#include "engine/lua/LuaLiveMap.h"
#include "launcher/Launcher.h"
#include "launcher/Launcher_param.h"

using namespace VornEngine::Lua;
using VornEngine::JsonValue;

namespace {

// A static JSON field as a Lua property: a live table to read (a write to a member reaches the
// host), a table (or nil) to replace the whole value.
template <JsonValue* Field>
void JsonProperty(Class<Launcher_param>& c, const char* name) {
    c.staticProperty(
        name,
        [](RawState s) {
            PushLiveJson(s.L, Field);
            return 1;
        },
        [](RawState s) {
            *Field = ToJsonValue(s.L, 1);
            return 0;
        });
}

}  // namespace

void BindLauncher_param(lua_State* L) {
    Class<Launcher_param> c(L, "Launcher_param");
    c.staticField("launcher", &Launcher_param::launcher)
        .staticField("res_packagelist", &Launcher_param::res_packagelist)
        .staticField("res_list", &Launcher_param::res_list)
        .staticField("online_param", &Launcher_param::online_param)
        .staticField("server_list", &Launcher_param::server_list)
        .staticProperty(
            "ignore_down_verify", [] { return static_cast<bool>(Launcher_param::ignore_down_verify); },
            [](bool on) { Launcher_param::ignore_down_verify = on; })
        .staticField("oss_path", &Launcher_param::oss_path)
        .staticField("next_fwk", &Launcher_param::next_fwk)
        .staticField("next_config", &Launcher_param::next_config)
        .staticField("next_game", &Launcher_param::next_game)
        .staticField("pararm_config", &Launcher_param::pararm_config)
        .staticField("ver", &Launcher_param::ver)
        .staticField("request_online_param_cb", &Launcher_param::request_online_param_cb)
        .staticField("is_fix_app", &Launcher_param::is_fix_app)
        .function("request_online_param",
                  [](std::function<void()> cb) { Launcher_param::request_online_param(std::move(cb)); })
        .function("on_request_online_param",
                  [](VornEngine::HttpRequest* request, VornEngine::HttpResponse* response) {
                      Launcher_param::on_request_online_param(request, response);
                  })
        .function("SetOnlineParam", [](std::string s, std::function<void()> fail_cb) {
            Launcher_param::SetOnlineParam(s, std::move(fail_cb));
        });
    JsonProperty<&Launcher_param::onlineParamDic>(c, "onlineParamDic");
    JsonProperty<&Launcher_param::onlineParamDic_versions>(c, "onlineParamDic_versions");
    JsonProperty<&Launcher_param::onlineParamDic_urls>(c, "onlineParamDic_urls");
}
