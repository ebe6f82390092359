#pragma once
#include <lua.hpp>

// host.SocketClient: Connect, Send and the development settings.
void BindSocketClient(lua_State* L);
