#pragma once
#include <lua.hpp>

namespace ZVFwk::Core {

// UILink and its BindUI records as the scripts see them.
void BindUILink(lua_State* L);

}  // namespace ZVFwk::Core
