#pragma once
#include <lua.hpp>

namespace Skynet {

// host.Skynet.Crypt: every operation, byte arrays as Lua strings.
void BindCrypt(lua_State* L);

}  // namespace Skynet
