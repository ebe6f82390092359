#include "host/HostBindings.h"

#include "engine/lua/LuaBinding.h"
#include "host/LuaLoader.h"
#include "host/MainBehaviour.h"
#include "host/ZVLuaEnv.h"

namespace ZVFwk::Core {

using namespace VornEngine::Lua;

void BindLuaHost(lua_State* L) {
    Class<ZVLuaEnv>(L, "ZVFwk.Core.ZVLuaEnv")
        .staticProperty(
            "DEV_LUA_PATH", [] { return ZVLuaEnv::DEV_LUA_PATH(); },
            [](std::string path) { ZVLuaEnv::DEV_LUA_PATH() = std::move(path); })
        .staticProperty(
            "RUN_LUA_PATH", [] { return ZVLuaEnv::RUN_LUA_PATH(); },
            [](std::string path) { ZVLuaEnv::RUN_LUA_PATH() = std::move(path); })
        .function("Init", [] { ZVLuaEnv::Init(); })
        .function("Start", [] { ZVLuaEnv::Start(); })
        .function("QelEvent",
                  [](std::string mod, std::string en, LuaTable param) { ZVLuaEnv::QelEvent(mod, en, param); })
        .function("ResEvent",
                  [](std::string mod, std::string en, std::string id) { ZVLuaEnv::ResEvent(mod, en, id); })
        .function("LateUpdate", [](float dt) { ZVLuaEnv::LateUpdate(dt); })
        .function("SetSEnv", [] { ZVLuaEnv::SetSEnv(); });

    Class<LuaLoader>(L, "ZVFwk.Core.LuaLoader").function("loadstring", [](std::string name, LuaTable env) {
        return LuaLoader::loadstring(name, env);
    });
    Enum<int>(L, "ZVFwk.Core.LuaLoader.LoadMode",
              {{"LM_FWK", LuaLoader::LM_FWK},
               {"LM_DEV", LuaLoader::LM_DEV},
               {"LM_EDIT", LuaLoader::LM_EDIT},
               {"LM_RUN", LuaLoader::LM_RUN}});

    Class<MainBehaviour>(L, "ZVFwk.Core.MainBehaviour")
        .base<VornEngine::Component>()
        .method("LaunchHandleLog", &MainBehaviour::LaunchHandleLog)
        .field("OnLowMemory_func", &MainBehaviour::OnLowMemory_func);
}

}  // namespace ZVFwk::Core
