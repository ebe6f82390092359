#include "engine/lua/LuaRef.h"

#include <stdexcept>

namespace VornEngine::Lua {

LuaRef::LuaRef(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return;
    lua_pushvalue(L, idx);
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    holder_ = std::make_shared<RefHolder>(LuaState::SharedCoreOf(L), ref);
}

void LuaRef::Push(lua_State* L) const {
    if (valid())
        lua_rawgeti(L, LUA_REGISTRYINDEX, holder_->ref());
    else
        lua_pushnil(L);
}

bool LuaRef::operator==(const LuaRef& other) const {
    if (!valid() || !other.valid()) return !valid() && !other.valid();
    if (holder_ == other.holder_) return true;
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

LuaTable LuaTable::New(lua_State* L) {
    lua_newtable(L);
    LuaTable t(L, -1);
    lua_pop(L, 1);
    return t;
}

bool LuaTable::Has(const std::string& key) const {
    lua_State* L = Checked();
    Push(L);
    lua_getfield(L, -1, key.c_str());
    bool has = !lua_isnil(L, -1);
    lua_pop(L, 2);
    return has;
}

}  // namespace VornEngine::Lua
