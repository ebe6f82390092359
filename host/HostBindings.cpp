#include "host/HostBindings.h"

#include "engine/lua/EngineBindings.h"

namespace ZVFwk::Core {

void RegisterHostBindings(lua_State* L) {
    // The engine's classes first: the host's components name them as their bases.
    VornEngine::Lua::RegisterEngineBindings(L);
    BindLuaHost(L);
    BindExtension(L);
    BindCore(L);
    BindLua(L);
    BindLuaUIBehaveour(L);
    BindLuaUIUpdateBehaveour(L);
    BindDestroyEvent(L);
    BindLoadLuaString(L);
    BindGameObjectSeek(L);
    BindUILink(L);
    BindGenConfig(L);
    Fwk::Util::BindDownloader(L);
}

}  // namespace ZVFwk::Core
