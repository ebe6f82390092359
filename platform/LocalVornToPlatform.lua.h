#pragma once
#include <lua.hpp>

// host.LocalVornToPlatform: the launcher-stage bridge's methods on the component.
void BindLocalVornToPlatform(lua_State* L);
