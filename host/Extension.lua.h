#pragma once
#include <lua.hpp>

namespace ZVFwk::Core {

// Extension as the scripts see it.
void BindExtension(lua_State* L);

}  // namespace ZVFwk::Core
