/*
 * Lets scripts compile text through a LoadLuaString component, with LoadString registered as a
 * method of the component class.
 */
#include "host/HostBindings.h"

#include "engine/lua/LuaBinding.h"
#include "host/LoadLuaString.h"

namespace ZVFwk::Core {

void BindLoadLuaString(lua_State* L) {
    VornEngine::Lua::Class<LoadLuaString>(L, "ZVFwk.Core.LoadLuaString")
        .base<VornEngine::Component>()
        .method("LoadString", &LoadLuaString::LoadString);
}

}  // namespace ZVFwk::Core
