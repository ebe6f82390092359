#include "host/HostBindings.h"

#include "engine/lua/LuaBinding.h"
#include "engine/lua/LuaLiveMap.h"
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
        // A live table: a write to one member reaches the host's map.
        .staticProperty(
            "cache",
            [](RawState s) {
                PushLiveMap(s.L, std::make_shared<LiveHandleMap<VornEngine::Object>>(&Core::cache));
                return 1;
            },
            [](RawState s) {
                // The cache given back to itself (a live table reads as empty when copied).
                if (LiveMap* live = ToLiveMap(s.L, 1); live && live->source() == &Core::cache) return 0;
                auto objects = Stack<std::map<std::string, VornEngine::Object*>>::Get(s.L, 1);
                Core::cache.clear();
                for (auto& [key, object] : objects) Core::cache[key] = object;
                return 0;
            });
}

}  // namespace ZVFwk::Core
