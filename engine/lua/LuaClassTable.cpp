#include "engine/lua/LuaClassTable.h"

#include <string>

#include "engine/lua/LuaObject.h"

namespace VornEngine::Lua {
namespace {

// Pushes t[name] of the table at idx without metamethods; returns its type.
int RawField(lua_State* L, int idx, const char* name) {
    idx = lua_absindex(L, idx);
    lua_pushstring(L, name);
    return lua_rawget(L, idx);
}

// Pushes the member `key` (at 2) from the table field `which` of the box's class or of one of its
// bases. The chain is the C++ one, which a script cannot rewire into a loop.
bool FindMember(lua_State* L, const Box* box, const char* which) {
    for (const ClassInfo* c = box->cls; c; c = c->base) {
        PushClassMetatable(L, c);
        if (RawField(L, -1, which) == LUA_TTABLE) {
            lua_pushvalue(L, 2);
            if (lua_rawget(L, -2) != LUA_TNIL) {
                lua_replace(L, -3);
                lua_pop(L, 1);
                return true;
            }
            lua_pop(L, 1);
        }
        lua_pop(L, 2);
    }
    return false;
}

const char* ClassNameOf(const Box* box) {
    return box && box->cls && !box->cls->name.empty() ? box->cls->name.c_str() : "host object";
}

int InstanceIndex(lua_State* L) {
    Box* box = ToBox(L, 1);  // null: the metatable borrowed by a foreign value
    if (box && FindMember(L, box, "getters")) {
        lua_pushvalue(L, 1);
        lua_call(L, 1, 1);
        return 1;
    }
    if (box && FindMember(L, box, "methods")) return 1;
    lua_pushnil(L);
    return 1;
}

int InstanceNewIndex(lua_State* L) {
    Box* box = ToBox(L, 1);
    if (box && FindMember(L, box, "setters")) {
        lua_pushvalue(L, 1);
        lua_pushvalue(L, 3);
        lua_call(L, 2, 0);
        return 0;
    }
    return luaL_error(L, "cannot set field '%s' of %s", luaL_tolstring(L, 2, nullptr),
                      box ? ClassNameOf(box) : luaL_typename(L, 1));
}

int InstanceGc(lua_State* L) {
    if (Box* box = ToBox(L, 1)) ReleaseBox(box);
    return 0;
}

int InstanceEq(lua_State* L) {
    Box* a = ToBox(L, 1);
    Box* b = ToBox(L, 2);
    // The lifeline tells a destroyed object from a new one made at the same address.
    lua_pushboolean(L, a && b && a->ptr && a->ptr == b->ptr && a->life == b->life);
    return 1;
}

int InstanceToString(lua_State* L) {
    Box* box = ToBox(L, 1);
    if (!box)
        lua_pushfstring(L, "%s: %p", luaL_typename(L, 1), lua_topointer(L, 1));
    else if (!box->get())
        lua_pushfstring(L, "%s (destroyed)", ClassNameOf(box));
    else
        lua_pushfstring(L, "%s: %p", ClassNameOf(box), box->ptr);
    return 1;
}

// Pushes the static accessor `key` (at 2) of the class table at 1 from its table `which`.
bool FindStatic(lua_State* L, const char* which) {
    if (!lua_istable(L, 1) || !lua_getmetatable(L, 1)) return false;
    if (RawField(L, -1, which) == LUA_TTABLE) {
        lua_pushvalue(L, 2);
        if (lua_rawget(L, -2) != LUA_TNIL) {
            lua_replace(L, -3);
            lua_pop(L, 1);
            return true;
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return false;
}

int StaticIndex(lua_State* L) {
    if (!FindStatic(L, "sgetters")) {
        lua_pushnil(L);
        return 1;
    }
    lua_call(L, 0, 1);
    return 1;
}

int StaticNewIndex(lua_State* L) {
    if (FindStatic(L, "ssetters")) {
        lua_pushvalue(L, 3);
        lua_call(L, 1, 0);
        return 0;
    }
    // A static property without a setter is read-only: a raw entry would hide it for good.
    bool readOnly = FindStatic(L, "sgetters");
    if (readOnly || !lua_istable(L, 1)) {
        const char* owner = "a non-host table";
        if (lua_istable(L, 1) && lua_getmetatable(L, 1) && RawField(L, -1, "__name") == LUA_TSTRING)
            owner = lua_tostring(L, -1);
        return luaL_error(L, "cannot set field '%s' of %s", luaL_tolstring(L, 2, nullptr), owner);
    }
    lua_settop(L, 3);
    lua_rawset(L, 1);  // plain tables of the host root accept new entries
    return 0;
}

// Gives a table of the host root the metatable of a class table, keeping one it already has.
void EnsureClassTableMeta(lua_State* L, int idx, const std::string& dottedName) {
    idx = lua_absindex(L, idx);
    if (lua_getmetatable(L, idx)) {
        lua_pop(L, 1);
        return;
    }
    lua_newtable(L);
    lua_newtable(L);
    lua_setfield(L, -2, "sgetters");
    lua_newtable(L);
    lua_setfield(L, -2, "ssetters");
    lua_pushcfunction(L, StaticIndex);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, StaticNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_pushstring(L, dottedName.c_str());
    lua_setfield(L, -2, "__name");
    lua_setmetatable(L, idx);
}

// Pushes the table `which` of the table at idx, making it when it is missing or was replaced.
void PushSubtable(lua_State* L, int idx, const char* which) {
    idx = lua_absindex(L, idx);
    if (RawField(L, idx, which) == LUA_TTABLE) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushstring(L, which);
    lua_pushvalue(L, -2);
    lua_rawset(L, idx);
}

}  // namespace

void PushClassMetatable(lua_State* L, const ClassInfo* cls) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, cls) == LUA_TTABLE) return;
    lua_pop(L, 1);
    lua_newtable(L);
    for (const char* t : {"methods", "getters", "setters"}) {
        lua_newtable(L);
        lua_setfield(L, -2, t);
    }
    const luaL_Reg meta[] = {
        {"__index", InstanceIndex}, {"__newindex", InstanceNewIndex}, {"__gc", InstanceGc},
        {"__eq", InstanceEq},       {"__tostring", InstanceToString}, {nullptr, nullptr}};
    luaL_setfuncs(L, meta, 0);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, cls);
}

void PushClassTable(lua_State* L, std::string_view dottedName) {
    // The root is read raw: a global table with a strict __index must not raise here.
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushliteral(L, "host");
    if (lua_rawget(L, -2) != LUA_TTABLE) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushliteral(L, "host");
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    lua_remove(L, -2);
    std::string path;
    while (!dottedName.empty()) {
        size_t dot = dottedName.find('.');
        std::string part(dottedName.substr(0, dot));
        dottedName = dot == std::string_view::npos ? std::string_view{} : dottedName.substr(dot + 1);
        path += path.empty() ? part : "." + part;
        lua_pushstring(L, part.c_str());
        lua_rawget(L, -2);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushstring(L, part.c_str());
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        }
        EnsureClassTableMeta(L, -1, path);
        lua_remove(L, -2);
    }
}

void PushStaticAccessors(lua_State* L, int classTableIdx, const char* which) {
    lua_getmetatable(L, classTableIdx);  // PushClassTable gave it one
    PushSubtable(L, -1, which);
    lua_remove(L, -2);
}

void PushMemberTable(lua_State* L, const ClassInfo* cls, const char* which) {
    PushClassMetatable(L, cls);
    PushSubtable(L, -1, which);
    lua_remove(L, -2);
}

}  // namespace VornEngine::Lua
