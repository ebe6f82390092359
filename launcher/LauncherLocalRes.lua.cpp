#include "launcher/LauncherBindings.h"

#include "engine/HttpClient.h"
#include "engine/lua/LuaBinding.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherLocalRes.h"

using namespace VornEngine::Lua;

void BindLauncherLocalRes(lua_State* L) {
    using A = LauncherLocalRes::Action_param;
    Class<A>(L, "LauncherLocalRes.Action_param")
        .constructor<>()
        .field("fileSystemInfo", &A::fileSystemInfo)
        .field("cb_finish", &A::cb_finish);
    using R = LauncherLocalRes;
    Class<R>(L, "LauncherLocalRes")
        .staticField("launcher", &R::launcher)
        .staticField("ab_page", &R::ab_page)
        .staticField("cur_ab_page", &R::cur_ab_page)
        .staticField("ab_count", &R::ab_count)
        .staticField("cur_ab_count", &R::cur_ab_count)
        .function("Check", [](std::function<void()> cb) { R::Check(std::move(cb)); })
        .function("check_local_ab", [] { R::check_local_ab(); })
        .function("UnZip_ab", [](std::function<void()> cb) { R::UnZip_ab(std::move(cb)); })
        .function("UnZip_ab_sub", [](std::function<void()> cb) { R::UnZip_ab_sub(std::move(cb)); })
        .function("Check_conf", [](std::function<void()> cb) { R::Check_conf(std::move(cb)); })
        .function("Check_src", [](std::function<void()> cb) { R::Check_src(std::move(cb)); })
        .function("UnZip", [](int count, std::function<void()> cb) { R::UnZip(count, std::move(cb)); })
        .function("check_big_package", [] { R::check_big_package(); })
        .function("GetPackageSize", [] { R::GetPackageSize(); })
        .function("GetPackageRequest",
                  [](VornEngine::HttpRequest* request, VornEngine::HttpResponse* response) {
                      R::GetPackageRequest(request, response);
                  })
        .function("down_pack", [] { R::down_pack(); })
        .function("UnpackPackage", [] { R::UnpackPackage(); })
        .function("UnpackPackageFinish", [] { R::UnpackPackageFinish(); })
        .function("delete_pack", [] { R::delete_pack(); });
}
