#include "host/GenConfig.h"
#include "host/HostBindings.h"

#include "engine/lua/LuaBinding.h"

namespace ZVFwk::Core {

void BindGenConfig(lua_State* L) {
    using Qel::GenConfig;
    // Each read gives a fresh array: a script that edits it changes nothing of the host's.
    VornEngine::Lua::Class<GenConfig>(L, "Qel.GenConfig")
        .staticProperty("LuaCallHost", [] { return GenConfig::LuaCallHost; })
        .staticProperty("HostCallLua", [] { return GenConfig::HostCallLua; })
        .staticProperty("BlackList", [] { return GenConfig::BlackList; });
}

}  // namespace ZVFwk::Core
