#include "engine/lua/LuaObject.h"

#include <mutex>
#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/lua/LuaClassTable.h"

namespace VornEngine::Lua {
namespace {

std::mutex registryMutex;
std::unordered_map<std::type_index, const ClassInfo*>& engineClasses() {
    static std::unordered_map<std::type_index, const ClassInfo*> map;
    return map;
}

constexpr const char* kBoxCache = "vorn.boxes";  // weak-valued: object pointer -> its box

}  // namespace

const ClassInfo* FindEngineClass(std::type_index type) {
    std::lock_guard lock(registryMutex);
    auto it = engineClasses().find(type);
    return it == engineClasses().end() ? nullptr : it->second;
}

void RegisterEngineClass(std::type_index type, const ClassInfo* info) {
    std::lock_guard lock(registryMutex);
    engineClasses()[type] = info;
}

std::shared_ptr<Lifeline> OwnerLifeline(const Transform* transform) {
    GameObject* owner = transform ? transform->gameObject() : nullptr;
    return owner ? owner->lifeline() : nullptr;
}

void PushBox(lua_State* L, const ClassInfo* cls, void* ptr, std::shared_ptr<Lifeline> life,
             std::shared_ptr<void> keep) {
    if (lua_getfield(L, LUA_REGISTRYINDEX, kBoxCache) != LUA_TTABLE) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_newtable(L);
        lua_pushliteral(L, "v");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kBoxCache);
    }
    lua_rawgetp(L, -1, ptr);
    if (auto* cached = static_cast<Box*>(lua_touserdata(L, -1))) {
        // Same live object, same class: reuse it so that identity holds in Lua.
        if (cached->cls == cls && cached->get() == ptr && cached->life == life) {
            // A box first made from a borrowed pointer now keeps the shared object alive too.
            if (keep && !cached->keep) cached->keep = std::move(keep);
            lua_remove(L, -2);
            return;
        }
    }
    lua_pop(L, 1);
    auto* box = static_cast<Box*>(lua_newuserdatauv(L, sizeof(Box), 0));
    new (box) Box{cls, ptr, std::move(life), std::move(keep)};
    PushClassMetatable(L, cls);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, -3, ptr);
    lua_remove(L, -2);
}

Box* ToBox(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TUSERDATA) return nullptr;
    idx = lua_absindex(L, idx);
    if (!lua_getmetatable(L, idx)) return nullptr;
    // Ours when the metatable is the one this state keeps for the class it names: a script can
    // copy the class marker into a foreign metatable, but not make that table the class's.
    lua_pushliteral(L, "__vorn_class");
    lua_rawget(L, -2);
    const void* cls = lua_type(L, -1) == LUA_TLIGHTUSERDATA ? lua_touserdata(L, -1) : nullptr;
    bool ours = false;
    if (cls) {
        lua_rawgetp(L, LUA_REGISTRYINDEX, cls);
        ours = lua_rawequal(L, -1, -3) && lua_rawlen(L, idx) == sizeof(Box);
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    if (!ours) return nullptr;
    auto* box = static_cast<Box*>(lua_touserdata(L, idx));
    return box->cls == cls ? box : nullptr;
}

void ReleaseBox(Box* box) {
    // Reset in place rather than destroyed, so that a second __gc (called by hand through the
    // metatable) finds an empty box instead of freed members.
    box->ptr = nullptr;
    box->life.reset();
    box->keep.reset();
}

void* CastBox(const Box* box, const ClassInfo* want) {
    void* p = box->get();
    if (!p) return nullptr;
    for (const ClassInfo* c = box->cls; c; c = c->base) {
        if (c == want) return p;
        if (!c->toBase) break;
        p = c->toBase(p);
    }
    return nullptr;
}

}  // namespace VornEngine::Lua
