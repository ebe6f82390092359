#pragma once
#include <lua.hpp>

namespace Qel::SDK {

// host.Qel.SDK.VornToPlatform: the game bridge's methods on the component.
void BindVornToPlatform(lua_State* L);

}  // namespace Qel::SDK
