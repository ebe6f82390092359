/*
 * Exposes the message receiver to Lua, with `local_func` and `func` as fields so that scripts can
 * install their callbacks there, and both message methods callable from scripts as well.
 */
#include "platform/PlatformBindings.h"

#include "engine/lua/LuaBinding.h"
#include "platform/PlatformToVorn.h"

namespace Qel::SDK {

using namespace VornEngine::Lua;

void BindPlatformToVorn(lua_State* L) {
    Class<PlatformToVorn>(L, "Qel.SDK.PlatformToVorn")
        .base<VornEngine::Component>()
        .field("local_func", &PlatformToVorn::local_func)
        .field("func", &PlatformToVorn::func)
        .method("platform_msg", &PlatformToVorn::platform_msg)
        .method("local_platform_msg", &PlatformToVorn::local_platform_msg)
        .method("getCheckSum", &PlatformToVorn::getCheckSum);
}

}  // namespace Qel::SDK
