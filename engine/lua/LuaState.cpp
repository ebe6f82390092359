#include "engine/lua/LuaState.h"

#include <cstring>
#include <string>

#include "engine/MainThread.h"
#include "engine/lua/LuaError.h"
#include "engine/lua/LuaObject.h"

namespace VornEngine::Lua {
namespace {

// The registry holds the state's core as a full userdata so that any thread of the state finds it.
constexpr const char* kCoreKey = "vorn.core";

struct CoreBox {
    std::shared_ptr<StateCore> core;
};

// debug.setupvalue for Lua functions only. A C function trusts its upvalues: the binding's
// functions read their overloads from them unchecked, as the standard library's iterators read
// their state.
int SetUpvalueOfLuaFunction(lua_State* L) {
    luaL_checkany(L, 3);
    int n = static_cast<int>(luaL_checkinteger(L, 2));
    luaL_checktype(L, 1, LUA_TFUNCTION);
    if (lua_iscfunction(L, 1)) return luaL_argerror(L, 1, "the upvalues of a C function cannot be changed");
    lua_settop(L, 3);
    const char* name = lua_setupvalue(L, 1, n);  // takes the value
    if (!name) return 0;
    lua_pushstring(L, name);
    return 1;
}

void GuardCUpvalues(lua_State* L) {
    int top = lua_gettop(L);
    if (lua_getglobal(L, "debug") == LUA_TTABLE) {
        lua_pushcfunction(L, SetUpvalueOfLuaFunction);
        lua_setfield(L, -2, "setupvalue");
    }
    lua_settop(L, top);
}

}  // namespace

int TracebackHandler(lua_State* L) {
    // Keep the message and the traceback apart: "message\1traceback". The message is pushed as
    // the value it is, so that a NUL byte in it survives.
    int type = lua_type(L, 1);
    if (type == LUA_TSTRING || type == LUA_TNUMBER)
        lua_pushvalue(L, 1);
    else
        lua_pushstring(L, luaL_typename(L, 1));
    lua_pushliteral(L, "\1");
    luaL_traceback(L, L, nullptr, 1);
    lua_concat(L, 3);
    return 1;
}

namespace {

// A table without a metatable: indexing it runs no Lua code and cannot raise.
bool IsPlainTable(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TTABLE) return false;
    if (!lua_getmetatable(L, idx)) return true;
    lua_pop(L, 1);
    return false;
}

}  // namespace

void StateCore::Release(int ref) {
    if (ref == LUA_NOREF || ref == LUA_REFNIL) return;
    std::lock_guard lock(mutex);
    if (!L) return;
    if (MainThread::IsMainThread()) {
        luaL_unref(L, LUA_REGISTRYINDEX, ref);
    } else {
        pendingUnrefs.push_back(ref);
    }
}

LuaState::LuaState() : core_(std::make_shared<StateCore>()) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    GuardCUpvalues(L);
    PrepareBoxes(L);
    core_->L = L;
    auto* box = static_cast<CoreBox*>(lua_newuserdatauv(L, sizeof(CoreBox), 0));
    new (box) CoreBox{core_};
    lua_newtable(L);
    lua_pushcfunction(L, [](lua_State* S) {
        static_cast<CoreBox*>(lua_touserdata(S, 1))->~CoreBox();
        return 0;
    });
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_setfield(L, LUA_REGISTRYINDEX, kCoreKey);
    lua_newtable(L);
    lua_setglobal(L, "host");
}

LuaState::~LuaState() {
    lua_State* L;
    {
        std::lock_guard lock(core_->mutex);
        L = core_->L;
        core_->L = nullptr;
        core_->pendingUnrefs.clear();
    }
    if (L) lua_close(L);
}

void LuaState::Tick() {
    std::vector<int> refs;
    {
        std::lock_guard lock(core_->mutex);
        refs.swap(core_->pendingUnrefs);
        for (int ref : refs) luaL_unref(core_->L, LUA_REGISTRYINDEX, ref);
    }
}

void LuaState::DoString(std::string_view code, const char* chunkName) {
    lua_State* L = get();
    if (luaL_loadbuffer(L, code.data(), code.size(), chunkName) != LUA_OK) {
        size_t len = 0;
        const char* text = lua_tolstring(L, -1, &len);
        std::string msg = text ? std::string(text, len) : std::string("load error");
        lua_pop(L, 1);
        throw LuaError(msg, "");
    }
    ProtectedCall(L, 0, 0);
}

StateCore* LuaState::CoreOf(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kCoreKey);
    auto* box = static_cast<CoreBox*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return box ? box->core.get() : nullptr;
}

std::shared_ptr<StateCore> LuaState::SharedCoreOf(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kCoreKey);
    auto* box = static_cast<CoreBox*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return box ? box->core : nullptr;
}

void ProtectedCall(lua_State* L, int nargs, int nresults) {
    int base = lua_gettop(L) - nargs;
    if (!lua_checkstack(L, 1)) {
        lua_pop(L, nargs + 1);
        throw LuaError("stack overflow", "");
    }
    lua_pushcfunction(L, TracebackHandler);
    lua_insert(L, base);
    int status = lua_pcall(L, nargs, nresults, base);
    lua_remove(L, base);
    if (status != LUA_OK) ThrowCallError(L);
}

void ThrowCallError(lua_State* L) {
    size_t len = 0;
    const char* text = lua_tolstring(L, -1, &len);
    std::string all = text ? std::string(text, len) : std::string("error object is not a string");
    lua_pop(L, 1);
    // The last separator: the message itself may hold any byte.
    size_t split = all.rfind("\1stack traceback:");
    if (split == std::string::npos) throw LuaError(all, "");
    throw LuaError(all.substr(0, split), all.substr(split + 1));
}

void ProtectedGetField(lua_State* L, std::string_view key) {
    if (IsPlainTable(L, -1)) {
        lua_pushlstring(L, key.data(), key.size());
        lua_rawget(L, -2);  // a plain table cannot raise
        lua_remove(L, -2);
        return;
    }
    lua_pushcfunction(L, [](lua_State* S) {
        lua_gettable(S, 1);
        return 1;
    });
    lua_insert(L, -2);
    lua_pushlstring(L, key.data(), key.size());
    ProtectedCall(L, 2, 1);
}

void ProtectedSetField(lua_State* L, std::string_view key) {
    if (IsPlainTable(L, -2)) {
        lua_pushlstring(L, key.data(), key.size());
        lua_insert(L, -2);
        lua_rawset(L, -3);
        lua_pop(L, 1);
        return;
    }
    lua_pushcfunction(L, [](lua_State* S) {
        lua_settable(S, 1);
        return 0;
    });
    lua_insert(L, -3);
    lua_pushlstring(L, key.data(), key.size());
    lua_insert(L, -2);
    ProtectedCall(L, 3, 0);
}

void HousekeepingTick(lua_State* L) {
    StateCore* core = LuaState::CoreOf(L);
    if (!core) return;
    std::vector<int> refs;
    std::lock_guard lock(core->mutex);
    refs.swap(core->pendingUnrefs);
    for (int ref : refs) luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

}  // namespace VornEngine::Lua
