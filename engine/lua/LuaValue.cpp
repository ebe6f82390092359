/*
 * Stores engine values as userdata made of a type pointer, padding up to kHeader, then the value's
 * bytes. NewValue writes that layout, ToValue checks it against one expected type, and ValueTypeOf
 * looks the tag up in a set that RegisterValueType fills. The set serves the whole process and is
 * guarded by a mutex, while metatables are made per state.
 */
#include "engine/lua/LuaValue.h"

#include <cstddef>
#include <mutex>
#include <new>
#include <set>

#include "engine/lua/LuaClassTable.h"

namespace VornEngine::Lua {
namespace {

std::mutex valueTypesMutex;
std::set<const ValueTypeInfo*>& valueTypes() {
    static std::set<const ValueTypeInfo*> set;
    return set;
}

// A value's userdata starts with its type's info, followed by the value.
constexpr size_t kHeader = alignof(std::max_align_t);
static_assert(sizeof(const ValueTypeInfo*) <= kHeader);

// The type written at the start of the userdata at idx, when it is large enough to hold one.
const void* TagOf(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TUSERDATA || lua_rawlen(L, idx) < kHeader) return nullptr;
    return *static_cast<const ValueTypeInfo* const*>(lua_touserdata(L, idx));
}

}  // namespace

ValueTypeInfo* RegisterValueType(ValueTypeInfo* info) {
    std::lock_guard lock(valueTypesMutex);
    valueTypes().insert(info);
    return info;
}

void* ToValue(lua_State* L, int idx, const ValueTypeInfo* info) {
    // The exact size is tested before the tag is read, so a shorter userdata is not read past its
    // end. With a kHeader of 16, a 12-byte type needs a length of 28.
    if (lua_rawlen(L, idx) != kHeader + info->size) return nullptr;
    auto* p = static_cast<char*>(lua_touserdata(L, idx));  // null for a string or a table
    return p && *reinterpret_cast<const ValueTypeInfo* const*>(p) == info ? p + kHeader : nullptr;
}

const ValueTypeInfo* ValueTypeOf(lua_State* L, int idx) {
    const void* tag = TagOf(L, idx);
    if (!tag) return nullptr;
    std::lock_guard lock(valueTypesMutex);
    // The tag may be arbitrary bytes from some other userdata, so it is compared as a pointer and
    // followed only once the set has confirmed it.
    auto it = valueTypes().find(static_cast<const ValueTypeInfo*>(tag));
    if (it == valueTypes().end() || lua_rawlen(L, idx) != kHeader + (*it)->size) return nullptr;
    return *it;
}

void* NewValue(lua_State* L, const ValueTypeInfo* info) {
    auto* p = static_cast<char*>(lua_newuserdatauv(L, kHeader + info->size, 0));
    *reinterpret_cast<const ValueTypeInfo**>(p) = info;
    PushValueMetatable(L, info);
    lua_setmetatable(L, -2);
    return p + kHeader;
}

void PushValueMetatable(lua_State* L, const ValueTypeInfo* info) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, info) == LUA_TTABLE) return;
    lua_pop(L, 1);
    lua_newtable(L);
    for (const char* t : {"methods", "getters", "setters"}) {
        lua_newtable(L);
        lua_setfield(L, -2, t);
    }
    SetValueMetamethods(L, -1);
    lua_pushstring(L, info->name.c_str());
    lua_setfield(L, -2, "__name");
    // One reference goes into the registry under info's address; the other stays for the caller.
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, info);
}

}  // namespace VornEngine::Lua
