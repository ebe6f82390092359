#include "engine/lua/LuaClassTable.h"

#include <string>

#include "engine/lua/LuaObject.h"

namespace VornEngine::Lua {
namespace {

// Walks the metatable chain of the instance at 1 for `key` in the table field `which`.
bool FindMember(lua_State* L, const char* which) {
    if (!lua_getmetatable(L, 1)) return false;
    while (true) {
        lua_getfield(L, -1, which);
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (!lua_isnil(L, -1)) {
            lua_replace(L, -3);
            lua_pop(L, 1);
            return true;
        }
        lua_pop(L, 2);
        if (lua_getfield(L, -1, "__base") != LUA_TTABLE) {
            lua_pop(L, 2);
            return false;
        }
        lua_remove(L, -2);
    }
}

int InstanceIndex(lua_State* L) {
    if (FindMember(L, "getters")) {
        lua_pushvalue(L, 1);
        lua_call(L, 1, 1);
        return 1;
    }
    if (FindMember(L, "methods")) return 1;
    lua_pushnil(L);
    return 1;
}

int InstanceNewIndex(lua_State* L) {
    if (FindMember(L, "setters")) {
        lua_pushvalue(L, 1);
        lua_pushvalue(L, 3);
        lua_call(L, 2, 0);
        return 0;
    }
    Box* box = static_cast<Box*>(lua_touserdata(L, 1));
    return luaL_error(L, "cannot set field '%s' of %s", luaL_tolstring(L, 2, nullptr),
                      box && box->cls ? box->cls->name.c_str() : "host object");
}

int InstanceGc(lua_State* L) {
    static_cast<Box*>(lua_touserdata(L, 1))->~Box();
    return 0;
}

int InstanceEq(lua_State* L) {
    Box* a = ToBox(L, 1);
    Box* b = ToBox(L, 2);
    lua_pushboolean(L, a && b && a->ptr == b->ptr);
    return 1;
}

int InstanceToString(lua_State* L) {
    Box* box = static_cast<Box*>(lua_touserdata(L, 1));
    const char* name = box->cls && !box->cls->name.empty() ? box->cls->name.c_str() : "host object";
    if (!box->get())
        lua_pushfstring(L, "%s (destroyed)", name);
    else
        lua_pushfstring(L, "%s: %p", name, box->ptr);
    return 1;
}

int StaticIndex(lua_State* L) {
    lua_getmetatable(L, 1);
    lua_getfield(L, -1, "sgetters");
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (lua_isnil(L, -1)) return 1;
    lua_call(L, 0, 1);
    return 1;
}

int StaticNewIndex(lua_State* L) {
    lua_getmetatable(L, 1);
    lua_getfield(L, -1, "ssetters");
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 3);
        lua_rawset(L, 1);  // plain tables of the host root accept new entries
        return 0;
    }
    lua_pushvalue(L, 3);
    lua_call(L, 1, 0);
    return 0;
}

}  // namespace

void PushClassMetatable(lua_State* L, const ClassInfo* cls) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, cls) == LUA_TTABLE) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(cls));
    lua_setfield(L, -2, "__vorn_class");
    for (const char* t : {"methods", "getters", "setters"}) {
        lua_newtable(L);
        lua_setfield(L, -2, t);
    }
    const luaL_Reg meta[] = {
        {"__index", InstanceIndex}, {"__newindex", InstanceNewIndex}, {"__gc", InstanceGc},
        {"__eq", InstanceEq},       {"__tostring", InstanceToString}, {nullptr, nullptr}};
    luaL_setfuncs(L, meta, 0);
    if (cls->base) {
        PushClassMetatable(L, cls->base);
        lua_setfield(L, -2, "__base");
    }
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, cls);
}

void PushClassTable(lua_State* L, std::string_view dottedName) {
    lua_getglobal(L, "host");
    while (!dottedName.empty()) {
        size_t dot = dottedName.find('.');
        std::string part(dottedName.substr(0, dot));
        dottedName = dot == std::string_view::npos ? std::string_view{} : dottedName.substr(dot + 1);
        lua_pushstring(L, part.c_str());
        lua_rawget(L, -2);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_newtable(L);
            lua_newtable(L);
            lua_setfield(L, -2, "sgetters");
            lua_newtable(L);
            lua_setfield(L, -2, "ssetters");
            lua_pushcfunction(L, StaticIndex);
            lua_setfield(L, -2, "__index");
            lua_pushcfunction(L, StaticNewIndex);
            lua_setfield(L, -2, "__newindex");
            lua_setmetatable(L, -2);
            lua_pushstring(L, part.c_str());
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        }
        lua_remove(L, -2);
    }
}

void PushStaticAccessors(lua_State* L, int classTableIdx, const char* which) {
    lua_getmetatable(L, classTableIdx);
    lua_getfield(L, -1, which);
    lua_remove(L, -2);
}

}  // namespace VornEngine::Lua
