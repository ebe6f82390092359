/*
 * Registers the component under its script name; Component as base supplies the inherited members.
 */
#include "host/HostBindings.h"

#include "engine/lua/LuaBinding.h"
#include "host/DestroyEvent.h"

namespace ZVFwk::Core {

void BindDestroyEvent(lua_State* L) {
    VornEngine::Lua::Class<DestroyEvent>(L, "ZVFwk.Core.DestroyEvent").base<VornEngine::Component>();
}

}  // namespace ZVFwk::Core
