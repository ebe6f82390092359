#pragma once
#include <lua.hpp>

namespace ZVFwk::Core {

// GameObjectSeek and its GameObjectBind records as the scripts see them.
void BindGameObjectSeek(lua_State* L);

}  // namespace ZVFwk::Core
