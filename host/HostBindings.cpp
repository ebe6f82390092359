#include "host/HostBindings.h"

#include "engine/lua/EngineBindings.h"
#include "engine/lua/UiLayerBindings.h"
#include "engine/lua/WidgetBindings.h"
#include "host/Core.lua.h"
#include "host/DestroyEvent.lua.h"
#include "host/Downloader.lua.h"
#include "host/Extension.lua.h"
#include "host/GameObjectSeek.lua.h"
#include "host/LoadLuaString.lua.h"
#include "host/Lua.lua.h"
#include "host/LuaLoader.lua.h"
#include "host/LuaUIBehaveour.lua.h"
#include "host/LuaUIUpdateBehaveour.lua.h"
#include "host/UILink.lua.h"

namespace ZVFwk::Core {

void RegisterHostBindings(lua_State* L) {
    // The engine's classes first: the host's components name them as their bases.
    VornEngine::Lua::BindEngine(L);
    VornEngine::Lua::BindWidgets(L);
    VornEngine::Lua::BindUiLayer(L);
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
    Fwk::Util::BindDownloader(L);
}

}  // namespace ZVFwk::Core
