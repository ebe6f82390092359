#pragma once
// The Lua surface of the platform folder: one binder per class, each beside its class in
// <Class>.lua.cpp, and the registration that runs them all.
#include <lua.hpp>

// Binds the activity bridges, the crypto toolbox and the socket test client into L.
void RegisterPlatformBindings(lua_State* L);

// host.LocalVornToPlatform: the launcher-stage bridge's methods on the component.
void BindLocalVornToPlatform(lua_State* L);
// host.SocketClient: Connect, Send and the development settings.
void BindSocketClient(lua_State* L);

namespace Skynet {
// host.Skynet.Crypt: every operation, byte arrays as Lua strings.
void BindCrypt(lua_State* L);
}  // namespace Skynet

namespace Qel::SDK {
void BindPlatformToVorn(lua_State* L);  // Qel.SDK.PlatformToVorn
// host.Qel.SDK.VornToPlatform: the game bridge's methods on the component.
void BindVornToPlatform(lua_State* L);
}  // namespace Qel::SDK
