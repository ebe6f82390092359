/*
 * Registers the component with Lua, exposing only onUpdate, because its first argument already
 * chooses between subscribing and unsubscribing.
 */
#include "host/HostBindings.h"

#include "engine/lua/LuaBinding.h"
#include "host/LuaUIUpdateBehaveour.h"

namespace ZVFwk::Core {

using namespace VornEngine::Lua;

void BindLuaUIUpdateBehaveour(lua_State* L) {
    Class<LuaUIUpdateBehaveour>(L, "ZVFwk.Core.LuaUIUpdateBehaveour")
        .base<VornEngine::Component>()
        .method("onUpdate", &LuaUIUpdateBehaveour::onUpdate);
}

}  // namespace ZVFwk::Core
