/*
 * Makes Lua::AddComponent callable from scripts as a function of the ZVFwk.Core.Lua table.
 */
#include "host/HostBindings.h"

#include "engine/SceneObject.h"
#include "engine/lua/LuaBinding.h"
#include "host/Lua.h"

namespace ZVFwk::Core {

void BindLua(lua_State* L) {
    VornEngine::Lua::Class<Lua>(L, "ZVFwk.Core.Lua").function("AddComponent", &Lua::AddComponent);
}

}  // namespace ZVFwk::Core
