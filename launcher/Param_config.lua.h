#pragma once
#include <lua.hpp>

// Param_config as the scripts see it.
void BindParam_config(lua_State* L);
