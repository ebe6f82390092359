#pragma once
#include <lua.hpp>

// Language_config as the scripts see it: every built-in launcher text by name.
void BindLanguage_config(lua_State* L);
