#include "engine/lua/LuaRef.h"

#include <stdexcept>

#include "engine/MainThread.h"

namespace VornEngine::Lua {

namespace {

lua_State* MainThreadOf(lua_State* L) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
    lua_State* main = lua_tothread(L, -1);
    lua_pop(L, 1);
    return main;
}

}  // namespace

LuaRef::LuaRef(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return;
    // Without the core a reference could neither tell that its state closed nor be released.
    std::shared_ptr<StateCore> core = LuaState::SharedCoreOf(L);
    if (!core) throw std::runtime_error("Lua references need a state made by LuaState");
    lua_pushvalue(L, idx);
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    holder_ = std::make_shared<RefHolder>(std::move(core), ref);
}

void LuaRef::Push(lua_State* L) const {
    if (!valid()) {
        lua_pushnil(L);
        return;
    }
    // The registry slot means nothing in another state; reading it there gives some other value.
    if (L != holder_->state() && MainThreadOf(L) != holder_->state())
        throw std::runtime_error("a Lua reference was passed to another Lua state");
    lua_rawgeti(L, LUA_REGISTRYINDEX, holder_->ref());
}

bool LuaRef::operator==(const LuaRef& other) const {
    if (!valid() || !other.valid()) return !valid() && !other.valid();
    if (holder_ == other.holder_) return true;
    if (state() != other.state()) return false;
    lua_State* L = state();
    Push(L);
    other.Push(L);
    bool same = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return same;
}

lua_State* LuaRef::Checked() const {
    if (!holder_) throw std::runtime_error("attempt to call an empty Lua reference");
    if (!holder_->state()) throw std::runtime_error("the Lua state of this reference is closed");
    return holder_->state();
}

lua_State* LuaFunction::Checked() const {
    // A Lua state is not thread-safe: a call from a worker would corrupt it.
    if (!MainThread::IsMainThread()) throw std::logic_error("LuaFunction called off the main thread");
    return LuaRef::Checked();
}

LuaTable LuaTable::New(lua_State* L) {
    lua_newtable(L);
    LuaTable t(L, -1);
    lua_pop(L, 1);
    return t;
}

bool LuaTable::Has(const std::string& key) const {
    lua_State* L = Checked();
    Push(L);
    ProtectedGetField(L, key);
    bool has = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return has;
}

}  // namespace VornEngine::Lua
