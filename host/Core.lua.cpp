#include "host/HostBindings.h"

#include "engine/lua/LuaBinding.h"
#include "host/Core.h"

namespace ZVFwk::Core {

using namespace VornEngine::Lua;

void BindCore(lua_State* L) {
    Class<Core>(L, "ZVFwk.Core.Core")
        // The type argument is whatever the script passes; the stub reads none of them.
        .function(
            "Load",
            [](std::string name, LuaRef, std::function<void(VornEngine::Object*)> cb,
               std::optional<std::string> asset_lab) { Core::Load(name, {}, cb, asset_lab.value_or("")); })
        .function("GetPlatformId", &Core::GetPlatformId)
        .function("GetUnicode", &Core::GetUnicode)
        .staticProperty(
            "cache",
            [] {
                std::map<std::string, VornEngine::Object*> objects;
                for (auto& [key, handle] : Core::cache) objects[key] = handle.get();
                return objects;
            },
            [](std::map<std::string, VornEngine::Object*> objects) {
                Core::cache.clear();
                for (auto& [key, object] : objects) Core::cache[key] = object;
            });
}

}  // namespace ZVFwk::Core
