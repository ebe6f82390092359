#include "platform/PlatformBindings.h"

#include "platform/Crypt.lua.h"
#include "platform/LocalVornToPlatform.lua.h"
#include "platform/PlatformToVorn.lua.h"
#include "platform/SocketClient.lua.h"
#include "platform/VornToPlatform.lua.h"

void RegisterPlatformBindings(lua_State* L) {
    Skynet::BindCrypt(L);
    BindLocalVornToPlatform(L);
    Qel::SDK::BindPlatformToVorn(L);
    Qel::SDK::BindVornToPlatform(L);
    BindSocketClient(L);
}
