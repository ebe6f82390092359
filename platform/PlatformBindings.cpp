/*
 * Runs the five class binders of the platform folder on one Lua state.
 */
#include "platform/PlatformBindings.h"

void RegisterPlatformBindings(lua_State* L) {
    Skynet::BindCrypt(L);
    BindLocalVornToPlatform(L);
    Qel::SDK::BindPlatformToVorn(L);
    Qel::SDK::BindVornToPlatform(L);
    BindSocketClient(L);
}
