#pragma once
#include <lua.hpp>

namespace Qel::SDK {

// Qel.SDK.PlatformToVorn as the scripts see it.
void BindPlatformToVorn(lua_State* L);

}  // namespace Qel::SDK
