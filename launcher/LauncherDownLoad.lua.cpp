#include "launcher/LauncherBindings.h"

#include "engine/lua/LuaBinding.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherDownLoad.h"

using namespace VornEngine::Lua;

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
        .function("execute_down_ex_list", &LauncherDownLoad::execute_down_ex_list);
}
