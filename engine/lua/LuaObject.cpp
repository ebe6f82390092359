#include "engine/lua/LuaObject.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/SceneObject.h"
#include "engine/lua/LuaClassTable.h"

namespace VornEngine::Lua {
namespace {

std::mutex registryMutex;
std::atomic<unsigned> registryGeneration{1};  // changes with every registration
std::unordered_map<std::type_index, const ClassInfo*>& engineClasses() {
    static std::unordered_map<std::type_index, const ClassInfo*> map;
    return map;
}

std::map<std::string, const ClassInfo*, std::less<>>& engineClassesByName() {
    static std::map<std::string, const ClassInfo*, std::less<>> map;
    return map;
}

const char kBoxCache = 0;  // its address keys the weak-valued table: object pointer -> its box
const char kBoxTag = 0;    // its address marks our boxes

// A state made by LuaState also keeps the box table at an integer slot of the registry, which Lua
// reads from the registry's array without hashing; the slot is noted in the state's extra space
// (copied into every coroutine) beside a mark that tells it from what another state holds there.
constexpr uint32_t kBoxSlotMark = 0x766f726eu;
struct BoxSlot {
    uint32_t mark;
    int32_t ref;
};
static_assert(sizeof(BoxSlot) <= LUA_EXTRASPACE, "the box slot fits the state's extra space");

void PushNewBoxTable(lua_State* L) {
    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kBoxCache);
}

// Pushes the weak-valued table of this state's boxes.
void PushBoxTable(lua_State* L) {
    BoxSlot slot;
    std::memcpy(&slot, lua_getextraspace(L), sizeof slot);
    if (slot.mark == kBoxSlotMark && lua_rawgeti(L, LUA_REGISTRYINDEX, slot.ref) == LUA_TTABLE) return;
    if (slot.mark == kBoxSlotMark) lua_pop(L, 1);
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kBoxCache) == LUA_TTABLE) return;
    lua_pop(L, 1);
    PushNewBoxTable(L);
}

}  // namespace

void PrepareBoxes(lua_State* L) {
    PushNewBoxTable(L);
    BoxSlot slot{kBoxSlotMark, luaL_ref(L, LUA_REGISTRYINDEX)};
    std::memcpy(lua_getextraspace(L), &slot, sizeof slot);
}

const ClassInfo* FindEngineClass(std::type_index type) {
    // The last answer of this thread, while no class was registered since: objects pushed one
    // after another are mostly of one type.
    thread_local struct {
        std::type_index type = typeid(void);
        const ClassInfo* info = nullptr;
        unsigned generation = 0;
    } last;
    unsigned generation = registryGeneration.load(std::memory_order_acquire);
    if (last.type == type && last.generation == generation) return last.info;
    std::lock_guard lock(registryMutex);
    auto it = engineClasses().find(type);
    const ClassInfo* info = it == engineClasses().end() ? nullptr : it->second;
    last = {type, info, generation};
    return info;
}

void RegisterEngineClass(std::type_index type, const ClassInfo* info) {
    std::lock_guard lock(registryMutex);
    engineClasses()[type] = info;
    engineClassesByName()[info->name] = info;
    registryGeneration.fetch_add(1, std::memory_order_acq_rel);
}

const ClassInfo* FindEngineClassByName(std::string_view name) {
    // The last answer of this thread, as in FindEngineClass: a script asks for one class by name
    // again and again.
    thread_local struct {
        std::string name;
        const ClassInfo* info = nullptr;
        unsigned generation = 0;
    } last;
    unsigned generation = registryGeneration.load(std::memory_order_acquire);
    if (last.generation == generation && last.name == name) return last.info;
    std::lock_guard lock(registryMutex);
    auto it = engineClassesByName().find(name);
    // A class bound again under another name no longer answers to the old one.
    const ClassInfo* info =
        it != engineClassesByName().end() && it->second->name == name ? it->second : nullptr;
    last.name.assign(name);
    last.info = info;
    last.generation = generation;
    return info;
}

std::shared_ptr<Lifeline> OwnerLifeline(const Transform* transform) {
    SceneObject* owner = transform ? transform->sceneObject() : nullptr;
    return owner ? owner->lifeline() : nullptr;
}

void PushBox(lua_State* L, const ClassInfo* cls, void* ptr, const std::shared_ptr<Lifeline>& life,
             std::shared_ptr<void> keep) {
    PushBoxTable(L);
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
    new (box) Box{cls, ptr, life, std::move(keep), &kBoxTag};
    PushClassMetatable(L, cls);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, -3, ptr);
    lua_remove(L, -2);
}

Box* ToBox(lua_State* L, int idx) {
    // Told by the tag in its memory, which scripts cannot read or write, rather than by the
    // metatable, which getmetatable hands to any script that asks. A string or a table of that
    // length has no userdata address.
    if (lua_rawlen(L, idx) != sizeof(Box)) return nullptr;
    auto* box = static_cast<Box*>(lua_touserdata(L, idx));
    return box && box->tag == &kBoxTag ? box : nullptr;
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
