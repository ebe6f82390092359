/*
 * Keeps a table in each Lua state's registry that maps a full dotted name to its kind and info
 * pointer, and answers questions from it. The binders write it through Record; KindOf and
 * HasMember read one entry through Lookup, and BoundNames walks the keys. HasMember then searches
 * the class table and metatables themselves, so there is no separate list of members to keep in
 * step.
 */
#include "engine/lua/LuaSurface.h"

#include <algorithm>

#include "engine/lua/LuaClassTable.h"
#include "engine/lua/LuaObject.h"
#include "engine/lua/LuaValue.h"

namespace VornEngine::Lua {
namespace {

const char kSurfaceKey = 0;  // its address keys the registry table: name -> {kind, info}

// Pushes the table of bound names, making it on first use.
void PushSurface(lua_State* L) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kSurfaceKey) == LUA_TTABLE) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kSurfaceKey);
}

// Recording a name again replaces its entry. Lua holds info as a bare pointer and does not own it,
// so the object must live as long as the state can be asked about it.
void Record(lua_State* L, std::string_view name, BoundKind kind, const void* info) {
    PushSurface(L);
    lua_pushlstring(L, name.data(), name.size());
    lua_createtable(L, 2, 0);
    lua_pushinteger(L, static_cast<lua_Integer>(kind));
    lua_rawseti(L, -2, 1);
    lua_pushlightuserdata(L, const_cast<void*>(info));
    lua_rawseti(L, -2, 2);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// The record of `name`: its kind, and its info in *info.
BoundKind Lookup(lua_State* L, std::string_view name, const void** info) {
    // An unbound name leaves *info untouched, which is why the callers start it at null.
    PushSurface(L);
    lua_pushlstring(L, name.data(), name.size());
    BoundKind kind = BoundKind::None;
    if (lua_rawget(L, -2) == LUA_TTABLE) {
        lua_rawgeti(L, -1, 1);
        kind = static_cast<BoundKind>(lua_tointeger(L, -1));
        lua_rawgeti(L, -2, 2);
        *info = lua_touserdata(L, -1);
        lua_pop(L, 2);
    }
    lua_pop(L, 2);
    return kind;
}

// Whether the table at -1 has t[sub][member] (sub nullptr: t[member]), without metamethods.
bool RawHas(lua_State* L, const char* sub, std::string_view member) {
    int pops = 0;
    if (sub) {
        lua_pushstring(L, sub);
        if (lua_rawget(L, -2) != LUA_TTABLE) {
            lua_pop(L, 1);
            return false;
        }
        pops = 1;
    }
    lua_pushlstring(L, member.data(), member.size());
    // Nil alone means absent: a member whose value is false is still found.
    bool found = lua_rawget(L, -2) != LUA_TNIL;
    lua_pop(L, 1 + pops);
    return found;
}

bool HasStatic(lua_State* L, std::string_view name, std::string_view member) {
    PushClassTable(L, name);
    bool found = RawHas(L, nullptr, member);
    // Static properties are kept in the class table's metatable, so that is searched when the
    // class table has no direct entry.
    if (!found && lua_getmetatable(L, -1)) {
        found = RawHas(L, "sgetters", member) || RawHas(L, "ssetters", member);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return found;
}

}  // namespace

void RecordBoundClass(lua_State* L, const ClassInfo* cls) {
    Record(L, cls->name, BoundKind::Class, cls);
}
void RecordBoundValueType(lua_State* L, const ValueTypeInfo* info) {
    Record(L, info->name, BoundKind::ValueType, info);
}
void RecordBoundEnum(lua_State* L, const std::string& dottedName) {
    Record(L, dottedName, BoundKind::Enum, nullptr);
}

BoundKind KindOf(lua_State* L, std::string_view dottedName) {
    const void* info = nullptr;
    return Lookup(L, dottedName, &info);
}

std::vector<std::string> BoundNames(lua_State* L) {
    std::vector<std::string> names;
    PushSurface(L);
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        // Dropping the value leaves the key on top, where lua_next needs it. The type test comes
        // first because lua_tostring would turn a number key into a string in place and upset the
        // walk.
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TSTRING) names.emplace_back(lua_tostring(L, -1));
    }
    lua_pop(L, 1);
    std::sort(names.begin(), names.end());
    return names;
}

bool HasMember(lua_State* L, std::string_view dottedName, std::string_view member) {
    const void* info = nullptr;
    BoundKind kind = Lookup(L, dottedName, &info);
    if (kind == BoundKind::None) return false;
    if (HasStatic(L, dottedName, member)) return true;
    if (kind == BoundKind::Class) {
        // Each base has its own metatable, so an inherited member is found by walking up the
        // chain.
        for (auto* c = static_cast<const ClassInfo*>(info); c; c = c->base) {
            PushClassMetatable(L, c);
            bool found = RawHas(L, "methods", member) || RawHas(L, "getters", member) || RawHas(L, "setters", member);
            lua_pop(L, 1);
            if (found) return true;
        }
    } else if (kind == BoundKind::ValueType) {
        PushValueMetatable(L, static_cast<const ValueTypeInfo*>(info));
        // Metamethods lie directly in the metatable, beside the three member tables. The "__" test
        // keeps a query for "methods" from matching the table of that name.
        bool found = RawHas(L, "methods", member) || RawHas(L, "getters", member) ||
                     RawHas(L, "setters", member) || (member.substr(0, 2) == "__" && RawHas(L, nullptr, member));
        lua_pop(L, 1);
        return found;
    }
    return false;
}

}  // namespace VornEngine::Lua
