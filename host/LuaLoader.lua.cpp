/*
 * Exposes the machine, the loader and the main component to scripts. Lambdas adapt signatures
 * where the C++ side returns references, takes enumerators or works on a raw lua_State. Calls on
 * ZVLuaEnv go to its static functions, while IFwk wraps a table that a script supplies. The native
 * module openers act on the calling state, but LuaLoader.Init and loadstring work on the shared
 * machine of ZVLuaEnv.
 */
#include "host/HostBindings.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/lua/LuaBinding.h"
#include "host/LuaLoader.h"
#include "host/MainBehaviour.h"
#include "host/ZVLuaEnv.h"

namespace ZVFwk::Core {

using namespace VornEngine::Lua;

void BindLuaHost(lua_State* L) {
    // The path accessors return references in C++, so each becomes a getter that copies the text
    // out and a setter that assigns through the reference.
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
    // A Lua table bound to the framework interface: the host calls its operations as methods.
    using IFwk = ZVLuaEnv::IFwk;
    // New wraps the table in a shared object, and the methods forward to the wrapper's operations
    // of the same names. The table property gives back what the wrapper holds.
    Class<IFwk>(L, "ZVFwk.Core.ZVLuaEnv.IFwk")
        .function("New", [](LuaTable table) { return std::make_shared<IFwk>(std::move(table)); })
        .property("table", [](IFwk* f) { return Self(f)->table(); })
        .method("_z__env", [](IFwk* f, std::string name) { return Self(f)->_z__env(name); })
        .method("_z__init", [](IFwk* f, std::string name, LuaTable cfg) { Self(f)->_z__init(name, cfg); })
        .method("_z__event",
                [](IFwk* f, std::string mod, std::string en, LuaTable param) { Self(f)->_z__event(mod, en, param); })
        .method("_z__res_event",
                [](IFwk* f, std::string mod, std::string en, std::string id) { Self(f)->_z__res_event(mod, en, id); })
        .method("_z__late_update", [](IFwk* f, float dt) { Self(f)->_z__late_update(dt); })
        .method("_z__start", [](IFwk* f) { Self(f)->_z__start(); });

    Class<LuaLoader>(L, "ZVFwk.Core.LuaLoader")
        .function("loadstring", [](std::string name, LuaTable env) { return LuaLoader::loadstring(name, env); })
        .function("Init",
                  [](int mode) {
                      // Scripts pass a plain integer, so it is checked before the cast: 1 to 4 are
                      // accepted, 0 and 5 throw. Without the check, another number would be stored
                      // as the mode and give an empty search list.
                      if (mode < LuaLoader::LM_FWK || mode > LuaLoader::LM_RUN)
                          throw std::invalid_argument("not a load mode: " + std::to_string(mode));
                      LuaLoader::Init(static_cast<LuaLoader::LoadMode>(mode));
                  })
        // The native modules' entry points: each opens its module in this machine and leaves it
        // as the result, as require would.
        .function("luaopen_rapidjson", [](RawState s) { return LuaLoader::luaopen_rapidjson(s.L); })
        .function("luaopen_pb", [](RawState s) { return LuaLoader::luaopen_pb(s.L); })
        .function("luaopen_lz4", [](RawState s) { return LuaLoader::luaopen_lz4(s.L); })
        .function("LoadRapidJson", [](RawState s) { return LuaLoader::LoadRapidJson(s.L); })
        .function("LoadPb", [](RawState s) { return LuaLoader::LoadPb(s.L); })
        .function("LoadLz4", [](RawState s) { return LuaLoader::LoadLz4(s.L); });
    // Gives scripts the same numbers that Init accepts, as named integer constants.
    Enum<int>(L, "ZVFwk.Core.LuaLoader.LoadMode",
              {{"LM_FWK", LuaLoader::LM_FWK},
               {"LM_DEV", LuaLoader::LM_DEV},
               {"LM_EDIT", LuaLoader::LM_EDIT},
               {"LM_RUN", LuaLoader::LM_RUN}});

    // Component is named as the base, so the engine's classes must be bound before this function
    // runs, as RegisterHostBindings does.
    Class<MainBehaviour>(L, "ZVFwk.Core.MainBehaviour")
        .base<VornEngine::Component>()
        .method("LaunchHandleLog", &MainBehaviour::LaunchHandleLog)
        .field("OnLowMemory_func", &MainBehaviour::OnLowMemory_func);
}

}  // namespace ZVFwk::Core
