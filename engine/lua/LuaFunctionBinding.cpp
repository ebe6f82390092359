#include "engine/lua/LuaFunctionBinding.h"

#include <cstdlib>

namespace VornEngine::Lua {
namespace {

constexpr const char* kOverloadMeta = "vorn.overloads";

// Runs the chosen overload; C++ exceptions become a message on the stack. Nothing with a
// destructor lives in the caller's frame when it raises the Lua error.
bool DispatchImpl(lua_State* L, OverloadSet* set, int& results) {
    try {
        const Overload* chosen = nullptr;
        if (set->overloads.size() == 1) {
            chosen = &set->overloads[0];
        } else {
            int n = lua_gettop(L);
            for (auto& o : set->overloads)
                if ((o.arity == n || o.arity < 0) && o.matches(L)) {
                    chosen = &o;
                    break;
                }
            if (!chosen)
                for (auto& o : set->overloads)
                    if (o.arity < 0 || o.matches(L)) {
                        chosen = &o;
                        break;
                    }
        }
        if (!chosen) throw std::runtime_error("no overload of '" + set->name + "' takes these arguments");
        results = chosen->call(L, chosen->fn.get());
        return true;
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
    } catch (...) {
        lua_pushstring(L, "unknown C++ exception");
    }
    return false;
}

int SetGc(lua_State* L) {
    // Called by hand, __gc may see another value, or this set a second time: the set is emptied in
    // place rather than destroyed, and then no longer reads as one.
    if (OverloadSet* set = ToOverloadSet(L, 1)) {
        ++bindingGeneration;
        set->tag = nullptr;
        set->single = nullptr;
        set->singleFn = nullptr;
        std::vector<Overload>().swap(set->overloads);
        std::string().swap(set->name);
    }
    return 0;
}

void PushNewSet(lua_State* L, const std::string& name, Overload overload) {
    auto* set = static_cast<OverloadSet*>(lua_newuserdatauv(L, sizeof(OverloadSet), 0));
    lua_CFunction fn = overload.direct ? overload.direct : DispatchOverloads;
    new (set) OverloadSet{name, {}, &kOverloadSetTag};
    set->single = overload.direct;
    set->singleFn = overload.fn.get();
    set->overloads.push_back(std::move(overload));
    if (luaL_newmetatable(L, kOverloadMeta)) {
        lua_pushcfunction(L, SetGc);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    lua_pushcclosure(L, fn, 1);
}

}  // namespace

const char kOverloadSetTag = 0;

int DispatchOverloads(lua_State* L) {
    OverloadSet* set = ToOverloadSet(L, lua_upvalueindex(1));
    if (!set) return luaL_error(L, "bound function without its overloads");
    int results = 0;
    if (!DispatchImpl(L, set, results)) RaiseCallError(L, set);
    return results;
}

void RaiseCallError(lua_State* L, const OverloadSet* set) {
    RaiseCallError(L, set->name.c_str());
}

void RaiseCallError(lua_State* L, const char* name) {
    // Name the function the way Lua's own errors do.
    luaL_where(L, 1);
    lua_pushfstring(L, "%s: ", name);
    lua_rotate(L, -3, 2);
    lua_concat(L, 3);
    lua_error(L);
    std::abort();  // lua_error does not return
}

bool PushOverloadSetOf(lua_State* L, int idx) {
    if (!lua_iscfunction(L, idx) || !lua_getupvalue(L, idx, 1)) return false;
    if (ToOverloadSet(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

OverloadSet* OverloadSetOf(lua_State* L, int idx) {
    if (!PushOverloadSetOf(L, idx)) return nullptr;
    OverloadSet* set = ToOverloadSet(L, -1);
    lua_pop(L, 1);
    return set;
}

int CallOverloadSet(lua_State* L, OverloadSet* set) {
    int results = 0;
    if (set->overloads.size() == 1) {
        const Overload& only = set->overloads[0];
        if (!GuardedCall(L, only.call, only.fn.get(), results)) RaiseCallError(L, set);
        return results;
    }
    if (!DispatchImpl(L, set, results)) RaiseCallError(L, set);
    return results;
}

void PushOverloadClosure(lua_State* L, const std::string& name, Overload overload) {
    PushNewSet(L, name, std::move(overload));
}

void AddOverload(lua_State* L, int tableIdx, const std::string& name, Overload overload) {
    ++bindingGeneration;
    tableIdx = lua_absindex(L, tableIdx);
    lua_pushstring(L, name.c_str());
    lua_rawget(L, tableIdx);
    OverloadSet* set = OverloadSetOf(L, -1);
    lua_pop(L, 1);
    if (set) {
        set->overloads.push_back(std::move(overload));
        set->single = nullptr;
        set->singleFn = nullptr;
        return;
    }
    lua_pushstring(L, name.c_str());
    PushNewSet(L, name, std::move(overload));
    lua_rawset(L, tableIdx);
}

}  // namespace VornEngine::Lua
