#include "launcher/LauncherBindings.h"

#include <memory>
#include <vector>

#include "engine/lua/LuaBinding.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherDownLoad.h"

using namespace VornEngine::Lua;
using VornEngine::HttpRequest;
using VornEngine::HttpResponse;

void BindLauncherDownLoad(lua_State* L) {
    using P = LauncherDownLoad::dowmParam;
    Class<P>(L, "LauncherDownLoad.dowmParam")
        .constructor<>()
        .field("url", &P::url)
        .field("name", &P::name)
        .field("dir", &P::dir)
        .field("size", &P::size)
        .field("cb_finish", &P::cb_finish);
    Class<LauncherDownLoad>(L, "LauncherDownLoad")
        .staticField("launcher", &LauncherDownLoad::launcher)
        .function("download", &LauncherDownLoad::download)
        .function("AddDownLoadItem", [](P* p) { LauncherDownLoad::AddDownLoadItem(*Self(p)); })
        .function("GetDownLoadSize", &LauncherDownLoad::GetDownLoadSize)
        .function("execute_down_ex_list", &LauncherDownLoad::execute_down_ex_list)
        // cb(request, response): the request as the live request, the response as a copy.
        .function("requestHttp",
                  [](std::string uriPath, LuaFunction cb) {
                      LauncherDownLoad::Response response;
                      if (cb)
                          response = [cb](HttpRequest& request, HttpResponse& answer) {
                              cb.Call(request.shared_from_this(), std::make_shared<HttpResponse>(answer));
                          };
                      LauncherDownLoad::requestHttp(std::move(uriPath), std::move(response));
                  })
        .function("Update", [] { LauncherDownLoad::Update(); })
        // The queue reads as a list of copies of its items; a list written replaces the queue.
        .staticProperty(
            "down_ex_list",
            [] {
                std::vector<std::shared_ptr<P>> items;
                for (const P& p : LauncherDownLoad::down_ex_list) items.push_back(std::make_shared<P>(p));
                return items;
            },
            [](std::vector<P*> items) {
                std::vector<P> values;
                for (P* p : items) values.push_back(*Self(p));
                LauncherDownLoad::down_ex_list = std::move(values);
            });
}
