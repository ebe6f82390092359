/*
 * Exposes the patcher to Lua as the class `LauncherPatch`. The two static fields are bound by
 * address, so scripts and C++ read and write the same variables. The functions are lambdas that
 * hand their arguments straight on to the callback-taking members and return nothing, so the call
 * itself gives a script no result.
 */
#include "launcher/LauncherBindings.h"

#include "engine/HttpClient.h"
#include "engine/lua/LuaBinding.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherPatch.h"

using namespace VornEngine::Lua;

// `Run`, `Forget` and the state getters are not bound here, so this table gives scripts no way to
// reach them.
void BindLauncherPatch(lua_State* L) {
    Class<LauncherPatch>(L, "LauncherPatch")
        .staticField("launcher", &LauncherPatch::launcher)
        .staticField("is_check_all", &LauncherPatch::is_check_all)
        .function("Check", [](std::function<void()> cb) { LauncherPatch::Check(std::move(cb)); })
        .function("request_ab_md5_file", [] { LauncherPatch::request_ab_md5_file(); })
        .function("on_request_ab_md5_file",
                  [](VornEngine::HttpRequest* request, VornEngine::HttpResponse* response) {
                      LauncherPatch::on_request_ab_md5_file(request, response);
                  })
        .function("check_conf_lua", [] { LauncherPatch::check_conf_lua(); })
        .function("new_check_lua_update",
                  [](std::function<void()> cb) { LauncherPatch::new_check_lua_update(std::move(cb)); })
        .function("check_lua_update",
                  [](std::function<void()> cb, bool not_check_game) {
                      LauncherPatch::check_lua_update(std::move(cb), not_check_game);
                  })
        .function("Check_zip_lua", [] { LauncherPatch::Check_zip_lua(); })
        .function("UnZip_lua", [](int count, std::function<void()> cb) {
            LauncherPatch::UnZip_lua(count, std::move(cb));
        });
}
