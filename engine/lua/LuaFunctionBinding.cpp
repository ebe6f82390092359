#include "engine/lua/LuaFunctionBinding.h"

namespace VornEngine::Lua {
namespace {

constexpr const char* kOverloadMeta = "vorn.overloads";

OverloadSet* ToSet(lua_State* L, int idx) {
    return static_cast<OverloadSet*>(luaL_testudata(L, idx, kOverloadMeta));
}

// Runs the chosen overload; C++ exceptions become a message on the stack. Nothing with a
// destructor lives in Dispatch's own frame when it raises the Lua error.
bool DispatchImpl(lua_State* L, OverloadSet* set, int& results) {
    try {
        int n = lua_gettop(L);
        const Overload* chosen = nullptr;
        if (set->overloads.size() == 1) {
            chosen = &set->overloads[0];
        } else {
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
        results = chosen->call(L);
        return true;
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
    } catch (...) {
        lua_pushstring(L, "unknown C++ exception");
    }
    return false;
}

int Dispatch(lua_State* L) {
    auto* set = ToSet(L, lua_upvalueindex(1));
    int results = 0;
    if (!DispatchImpl(L, set, results)) {
        // Name the function the way Lua's own errors do.
        luaL_where(L, 1);
        lua_pushfstring(L, "%s: ", set->name.c_str());
        lua_rotate(L, -3, 2);
        lua_concat(L, 3);
        return lua_error(L);
    }
    return results;
}

void PushNewSet(lua_State* L, const std::string& name, Overload overload) {
    auto* set = static_cast<OverloadSet*>(lua_newuserdatauv(L, sizeof(OverloadSet), 0));
    new (set) OverloadSet{name, {}};
    set->overloads.push_back(std::move(overload));
    if (luaL_newmetatable(L, kOverloadMeta)) {
        lua_pushcfunction(L, [](lua_State* S) {
            static_cast<OverloadSet*>(lua_touserdata(S, 1))->~OverloadSet();
            return 0;
        });
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    lua_pushcclosure(L, Dispatch, 1);
}

}  // namespace

void PushOverloadClosure(lua_State* L, const std::string& name, Overload overload) {
    PushNewSet(L, name, std::move(overload));
}

void AddOverload(lua_State* L, int tableIdx, const std::string& name, Overload overload) {
    tableIdx = lua_absindex(L, tableIdx);
    lua_pushstring(L, name.c_str());
    lua_rawget(L, tableIdx);
    if (lua_tocfunction(L, -1) == Dispatch && lua_getupvalue(L, -1, 1)) {
        OverloadSet* set = ToSet(L, -1);
        lua_pop(L, 2);
        if (set) {
            set->overloads.push_back(std::move(overload));
            return;
        }
    } else {
        lua_pop(L, 1);
    }
    lua_pushstring(L, name.c_str());
    PushNewSet(L, name, std::move(overload));
    lua_rawset(L, tableIdx);
}

}  // namespace VornEngine::Lua
