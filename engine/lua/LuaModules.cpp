#include "engine/lua/LuaModules.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace VornEngine::Lua {
namespace {
std::mutex bindersMutex;
std::vector<Binder>& binders() {
    static std::vector<Binder> list;
    return list;
}
}  // namespace

void LuaModules::Register(lua_State* L, const char* name, lua_CFunction open) {
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    lua_pushcfunction(L, open);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

void LuaBinders::Add(Binder binder) {
    std::lock_guard lock(bindersMutex);
    auto& list = binders();
    if (std::find(list.begin(), list.end(), binder) == list.end()) list.push_back(binder);
}

void LuaBinders::ApplyAll(lua_State* L) {
    std::vector<Binder> list;
    {
        std::lock_guard lock(bindersMutex);
        list = binders();
    }
    for (Binder b : list) b(L);
}

}  // namespace VornEngine::Lua
