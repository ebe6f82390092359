#include "engine/lua/LuaClassTable.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "engine/lua/LuaFunctionBinding.h"
#include "engine/lua/LuaObject.h"
#include "engine/lua/LuaValue.h"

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

// ---- member caches ------------------------------------------------------------------------------
// The __index and __newindex closures of a class's metatables hold a cache (upvalue 1) from a
// member's name to what to do with it, filled on first use from the member tables and emptied
// whenever a binding changes them; upvalue 2 is the metatable itself. An entry is the userdata of
// a bound function's overload set (a getter or setter, called in place), a function (a method),
// or, for what a script put in the member tables, a table {kind, value}: kCallValue calls the
// value as an accessor, kReturnValue returns it. A script can reach a cache through the debug
// library, so an entry is checked as any value from Lua is.
constexpr lua_Integer kCallValue = 1;
constexpr lua_Integer kReturnValue = 2;
const char kCacheSet = 0;  // its address keys the weak-keyed set of caches that hold entries

// ---- the last static accessors --------------------------------------------------------------
// A class table's __index and __newindex closures also remember (upvalue 3) the static properties
// they last served through a bound getter or setter of one overload: the name and that overload.
// An access by such a name calls it at once, before the cache. What they hold is C++ only, out of
// the debug library's reach, and is stale once any binding changes (bindingGeneration).
struct LastAccessors {
    struct Slot {
        std::string key;
        std::string name;  // the function's, for its errors
        int (*call)(lua_State*, void*) = nullptr;
        std::shared_ptr<void> fn;
        uint64_t generation = 0;
    };
    static constexpr size_t kSlots = 4;
    Slot slots[kSlots];
    size_t next = 0;   // the slot a new name takes
    int running = 0;   // calls in progress: nothing held may go meanwhile
};
constexpr const char* kLastAccessorsMeta = "vorn.lastaccessors";

int LastAccessorsGc(lua_State* L) {
    // Also called by hand on any value: a running one is only made stale, not emptied.
    auto* last = static_cast<LastAccessors*>(luaL_testudata(L, 1, kLastAccessorsMeta));
    if (!last) return 0;
    if (last->running > 0) {
        for (auto& slot : last->slots) slot.generation = 0;
        return 0;
    }
    last->~LastAccessors();
    new (last) LastAccessors();
    return 0;
}

void PushLastAccessors(lua_State* L) {
    new (lua_newuserdatauv(L, sizeof(LastAccessors), 0)) LastAccessors();
    if (luaL_newmetatable(L, kLastAccessorsMeta)) {
        lua_pushcfunction(L, LastAccessorsGc);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
}

// The slot that serves the key at 2, or nullptr.
LastAccessors::Slot* LastSlotFor(lua_State* L, LastAccessors* last) {
    if (lua_type(L, 2) != LUA_TSTRING) return nullptr;
    size_t n = 0;
    const char* key = lua_tolstring(L, 2, &n);
    for (auto& slot : last->slots)
        if (slot.generation == bindingGeneration && slot.key.size() == n &&
            std::memcmp(slot.key.data(), key, n) == 0)
            return &slot;
    return nullptr;
}

// Remembers the entry at the top for the key at 2 when it is an overload set of one overload.
void Remember(lua_State* L, LastAccessors* last) {
    if (last->running > 0 || lua_type(L, 2) != LUA_TSTRING) return;
    OverloadSet* set = lua_type(L, -1) == LUA_TUSERDATA ? ToOverloadSet(L, -1) : nullptr;
    if (!set || set->overloads.size() != 1) return;
    LastAccessors::Slot& slot = last->slots[last->next];
    try {
        size_t n = 0;
        const char* key = lua_tolstring(L, 2, &n);
        slot.key.assign(key, n);
        slot.name = set->name;
        slot.call = set->overloads[0].call;
        slot.fn = set->overloads[0].fn;
        slot.generation = bindingGeneration;
        last->next = (last->next + 1) % LastAccessors::kSlots;
    } catch (...) {
        slot.generation = 0;  // out of memory: not remembered
    }
}

// Calls the slot's overload with the arguments from 1 up and gives its number of results.
int CallSlot(lua_State* L, LastAccessors* last, LastAccessors::Slot* slot) {
    int results = 0;
    ++last->running;
    bool ok = GuardedCall(L, slot->call, slot->fn.get(), results);
    --last->running;
    if (!ok) RaiseCallError(L, slot->name.c_str());
    return results;
}

LastAccessors* LastOf(lua_State* L) {
    return static_cast<LastAccessors*>(lua_touserdata(L, lua_upvalueindex(3)));
}

// The closure fn over a new cache and the metatable at mtIdx; with `remembers`, also over a new
// set of last accessors.
void PushCachedClosure(lua_State* L, int mtIdx, lua_CFunction fn, bool remembers = false) {
    mtIdx = lua_absindex(L, mtIdx);
    lua_newtable(L);
    lua_pushvalue(L, mtIdx);
    if (remembers) PushLastAccessors(L);
    lua_pushcclosure(L, fn, remembers ? 3 : 2);
}

bool HasCache(lua_State* L) {
    return lua_type(L, lua_upvalueindex(1)) == LUA_TTABLE;
}

// Whether the value at idx has the metatable that owns the running closure: only then may what
// was found for it be cached for every value of that metatable.
bool OwnsCache(lua_State* L, int idx) {
    if (!HasCache(L) || !lua_getmetatable(L, idx)) return false;
    bool same = lua_rawequal(L, -1, lua_upvalueindex(2));
    lua_pop(L, 1);
    return same;
}

// Replaces the member found at the top with its cache entry. `accessor`: it is called, not returned.
void MakeEntry(lua_State* L, bool accessor) {
    if (accessor) {
        if (PushOverloadSetOf(L, -1)) {
            lua_remove(L, -2);
            return;
        }
    } else if (lua_type(L, -1) == LUA_TFUNCTION) {
        return;
    }
    lua_createtable(L, 2, 0);
    lua_pushinteger(L, accessor ? kCallValue : kReturnValue);
    lua_rawseti(L, -2, 1);
    lua_rotate(L, -2, 1);
    lua_rawseti(L, -2, 2);
}

// Stores the entry at the top under the key at 2 in the running closure's cache.
void CacheEntry(lua_State* L) {
    int cache = lua_upvalueindex(1);
    lua_pushvalue(L, 2);
    lua_pushvalue(L, -2);
    lua_rawset(L, cache);
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kCacheSet) != LUA_TTABLE) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_createtable(L, 0, 1);
        lua_pushliteral(L, "k");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        lua_pushvalue(L, -1);
        lua_rawsetp(L, LUA_REGISTRYINDEX, &kCacheSet);
    }
    lua_pushvalue(L, cache);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// Pushes the cache entry for the key at 2 and returns its type, or returns LUA_TNIL with nothing
// pushed. The cache is the closure's own table (LuaState lets no script replace it), but a script
// can reach it through the debug library and put anything in it: what it gives is checked as an
// entry, and a metatable given to it is not consulted.
int CachedEntry(lua_State* L) {
    lua_pushvalue(L, 2);
    int type = lua_rawget(L, lua_upvalueindex(1));
    if (type == LUA_TNIL) lua_pop(L, 1);
    return type;
}

// The overload set of the entry at idx of that type, or nullptr.
OverloadSet* EntrySet(lua_State* L, int idx, int type) {
    return type == LUA_TUSERDATA ? ToOverloadSet(L, idx) : nullptr;
}

void ClearTable(lua_State* L, int idx) {
    idx = lua_absindex(L, idx);
    lua_pushnil(L);
    while (lua_next(L, idx)) {
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_pushnil(L);
        lua_rawset(L, idx);
    }
}

// With the entry of that type at the top: runs a getter (self at 1 when `self`) and leaves its
// result at the top, or leaves the value to return. Returns the number of results.
int UseGetter(lua_State* L, int type, bool self) {
    if (OverloadSet* set = EntrySet(L, -1, type)) {
        // The entry stays on the stack while the set runs, above the arguments it reads.
        int results = CallOverloadSet(L, set);
        if (results == 0) lua_pushnil(L);
        if (results > 1) lua_pop(L, results - 1);  // the first result, as a call would give
        return 1;
    }
    if (type == LUA_TUSERDATA || type == LUA_TLIGHTUSERDATA) {
        lua_pushnil(L);  // a set emptied by a hand-called __gc, or a value a script put there
        return 1;
    }
    if (type != LUA_TTABLE) return 1;  // a method
    int entry = lua_gettop(L);
    lua_rawgeti(L, entry, 2);
    if (lua_rawgeti(L, entry, 1) == LUA_TNUMBER && lua_tointeger(L, -1) == kCallValue) {
        lua_pop(L, 1);
        if (self) lua_pushvalue(L, 1);
        lua_call(L, self ? 1 : 0, 1);
        return 1;
    }
    lua_pop(L, 1);
    return 1;
}

// With the entry of that type at the top and (self, key, value) below it: runs the setter.
void UseSetter(lua_State* L, int type, bool self) {
    constexpr int entry = 4;  // the __newindex callers leave exactly three values below it
    if (OverloadSet* set = EntrySet(L, entry, type)) {
        // The arguments it reads: (self, value) or (value); the rest stays above them.
        lua_copy(L, 3, self ? 2 : 1);
        CallOverloadSet(L, set);
        return;
    }
    if (type != LUA_TTABLE) return;  // a set emptied by a hand-called __gc
    lua_rawgeti(L, entry, 2);
    if (self) lua_pushvalue(L, 1);
    lua_pushvalue(L, 3);
    lua_call(L, self ? 2 : 1, 0);
}

int InstanceIndex(lua_State* L) {
    Box* box = ToBox(L, 1);  // null: the metatable borrowed by a foreign value
    if (!box) {
        lua_pushnil(L);
        return 1;
    }
    if (int type = CachedEntry(L); type != LUA_TNIL) return UseGetter(L, type, true);
    bool accessor = FindMember(L, box, "getters");
    if (!accessor && !FindMember(L, box, "methods")) {
        lua_pushnil(L);
        return 1;
    }
    MakeEntry(L, accessor);
    if (OwnsCache(L, 1)) CacheEntry(L);
    return UseGetter(L, lua_type(L, -1), true);
}

int InstanceNewIndex(lua_State* L) {
    Box* box = ToBox(L, 1);
    if (lua_gettop(L) != 3) lua_settop(L, 3);
    int type = box ? CachedEntry(L) : LUA_TNIL;
    if (box && type == LUA_TNIL) {
        if (!FindMember(L, box, "setters")) box = nullptr;
        if (box) {
            MakeEntry(L, true);
            if (OwnsCache(L, 1)) CacheEntry(L);
            type = lua_type(L, -1);
        }
    }
    if (box) {
        UseSetter(L, type, true);
        return 0;
    }
    return luaL_error(L, "cannot set field '%s' of %s", luaL_tolstring(L, 2, nullptr),
                      ToBox(L, 1) ? ClassNameOf(ToBox(L, 1)) : luaL_typename(L, 1));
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

// Pushes `key` (at 2) from the table `which` of the metatable of the value at 1.
bool FindInMetatable(lua_State* L, const char* which) {
    if (!lua_getmetatable(L, 1)) return false;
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

// Pushes the static accessor `key` (at 2) of the class table at 1 from its table `which`.
bool FindStatic(lua_State* L, const char* which) {
    return lua_istable(L, 1) && FindInMetatable(L, which);
}

// A hit in the cache serves whatever table the metamethod was called with: only a miss needs to
// know that it is one.
int StaticIndex(lua_State* L) {
    LastAccessors* last = LastOf(L);
    if (LastAccessors::Slot* slot = LastSlotFor(L, last)) {
        int results = CallSlot(L, last, slot);
        if (results == 0) lua_pushnil(L);
        if (results > 1) lua_pop(L, results - 1);  // the first result, as a call would give
        return 1;
    }
    if (int type = CachedEntry(L); type != LUA_TNIL) {
        Remember(L, last);
        return UseGetter(L, type, false);
    }
    if (!FindStatic(L, "sgetters")) {
        lua_pushnil(L);
        return 1;
    }
    MakeEntry(L, true);
    // What another table's metatable gives is neither cached nor remembered.
    if (OwnsCache(L, 1)) {
        CacheEntry(L);
        Remember(L, last);
    }
    return UseGetter(L, lua_type(L, -1), false);
}

int StaticNewIndex(lua_State* L) {
    if (lua_gettop(L) != 3) lua_settop(L, 3);
    LastAccessors* last = LastOf(L);
    if (LastAccessors::Slot* slot = LastSlotFor(L, last)) {
        lua_copy(L, 3, 1);  // the value is the setter's one argument
        CallSlot(L, last, slot);
        return 0;
    }
    int type = CachedEntry(L);
    if (type != LUA_TNIL) {
        Remember(L, last);
    } else if (FindStatic(L, "ssetters")) {
        MakeEntry(L, true);
        if (OwnsCache(L, 1)) {
            CacheEntry(L);
            Remember(L, last);
        }
        type = lua_type(L, -1);
    }
    if (type != LUA_TNIL) {
        UseSetter(L, type, false);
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

// A value's members are those of its own metatable, so the cache serves only values of the
// metatable that owns it.
int ValueIndex(lua_State* L) {
    bool owned = OwnsCache(L, 1);
    if (owned)
        if (int type = CachedEntry(L); type != LUA_TNIL) return UseGetter(L, type, true);
    // A value that borrowed the metatable reaches the member, whose argument check refuses it.
    bool accessor = FindInMetatable(L, "getters");
    if (!accessor && !FindInMetatable(L, "methods")) {
        lua_pushnil(L);
        return 1;
    }
    MakeEntry(L, accessor);
    if (owned) CacheEntry(L);
    return UseGetter(L, lua_type(L, -1), true);
}

int ValueNewIndex(lua_State* L) {
    if (lua_gettop(L) != 3) lua_settop(L, 3);
    bool owned = OwnsCache(L, 1);
    int type = owned ? CachedEntry(L) : LUA_TNIL;
    if (type == LUA_TNIL && FindInMetatable(L, "setters")) {
        MakeEntry(L, true);
        if (owned) CacheEntry(L);
        type = lua_type(L, -1);
    }
    if (type != LUA_TNIL) {
        UseSetter(L, type, true);
        return 0;
    }
    const ValueTypeInfo* info = ValueTypeOf(L, 1);
    return luaL_error(L, "cannot set field '%s' of %s", luaL_tolstring(L, 2, nullptr),
                      info ? info->name.c_str() : luaL_typename(L, 1));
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
    PushCachedClosure(L, -1, StaticIndex, true);
    lua_setfield(L, -2, "__index");
    PushCachedClosure(L, -1, StaticNewIndex, true);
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
        {"__gc", InstanceGc}, {"__eq", InstanceEq}, {"__tostring", InstanceToString}, {nullptr, nullptr}};
    luaL_setfuncs(L, meta, 0);
    PushCachedClosure(L, -1, InstanceIndex);
    lua_setfield(L, -2, "__index");
    PushCachedClosure(L, -1, InstanceNewIndex);
    lua_setfield(L, -2, "__newindex");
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

void SetValueMetamethods(lua_State* L, int metatableIdx) {
    metatableIdx = lua_absindex(L, metatableIdx);
    PushCachedClosure(L, metatableIdx, ValueIndex);
    lua_setfield(L, metatableIdx, "__index");
    PushCachedClosure(L, metatableIdx, ValueNewIndex);
    lua_setfield(L, metatableIdx, "__newindex");
}

void MemberTablesChanged(lua_State* L) {
    ++bindingGeneration;
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kCacheSet) == LUA_TTABLE) {
        int set = lua_gettop(L);
        lua_pushnil(L);
        while (lua_next(L, set)) {
            lua_pop(L, 1);
            ClearTable(L, -1);
        }
        ClearTable(L, set);
    }
    lua_pop(L, 1);
}

void PushStaticAccessors(lua_State* L, int classTableIdx, const char* which) {
    classTableIdx = lua_absindex(L, classTableIdx);
    MemberTablesChanged(L);
    lua_getmetatable(L, classTableIdx);  // PushClassTable gave it one
    PushSubtable(L, -1, which);
    lua_remove(L, -2);
}

void PushMemberTable(lua_State* L, const ClassInfo* cls, const char* which) {
    MemberTablesChanged(L);
    PushClassMetatable(L, cls);
    PushSubtable(L, -1, which);
    lua_remove(L, -2);
}

}  // namespace VornEngine::Lua
