#pragma once
// How host objects live in Lua: a full userdata (a Box) per object, with the metatable of its
// bound class. Engine objects are held by their Lifeline, so a box knows when its object is
// destroyed; shared objects are kept alive by the box; plain pointers are borrowed.
#include <lua.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/Object.h"

namespace VornEngine {
class Transform;
}

namespace VornEngine::Lua {

struct ClassInfo {
    std::string name;                        // full dotted name, set when the class is bound
    const ClassInfo* base = nullptr;         // bound base class
    void* (*toBase)(void*) = nullptr;        // converts a pointer of this class to its base
    void* (*fromObject)(Object*) = nullptr;  // engine classes: dynamic cast from Object*
};

template <class T>
ClassInfo& InfoOf() {
    static ClassInfo info;
    return info;
}

// The bound class of an engine object's dynamic type, if it was bound.
const ClassInfo* FindEngineClass(std::type_index type);
void RegisterEngineClass(std::type_index type, const ClassInfo* info);
// The bound engine class of that full name, or nullptr.
const ClassInfo* FindEngineClassByName(std::string_view name);

struct Box {
    const ClassInfo* cls;
    void* ptr;
    std::shared_ptr<Lifeline> life;  // engine objects
    std::shared_ptr<void> keep;      // shared objects
    const void* tag = nullptr;       // marks our boxes (set by PushBox)
    void* get() const { return life && !life->object ? nullptr : ptr; }
};

// What keeps a box of a non-engine object honest: a transform lives inside its scene object, so
// its box follows that object's lifeline. Other plain objects have none.
inline std::shared_ptr<Lifeline> OwnerLifeline(const void*) {
    return nullptr;
}
std::shared_ptr<Lifeline> OwnerLifeline(const Transform* transform);

// Makes the table of a new state's boxes, where PushBox finds it fastest (LuaState calls it).
void PrepareBoxes(lua_State* L);
// Pushes a box for `ptr` of class `cls`, reusing the box already made for it in this state.
void PushBox(lua_State* L, const ClassInfo* cls, void* ptr, const std::shared_ptr<Lifeline>& life,
             std::shared_ptr<void> keep);
// The box at idx, or nullptr when the value is not a host object. Runs no metamethod, so a
// foreign value cannot raise a Lua error here.
Box* ToBox(lua_State* L, int idx);
// Drops what the box holds (its __gc); the box then reads as a destroyed object.
void ReleaseBox(Box* box);
// Converts a box's pointer to class `want`; nullptr when the box is of another class.
void* CastBox(const Box* box, const ClassInfo* want);

template <class T>
void PushObject(lua_State* L, T* object, std::shared_ptr<void> keep = nullptr) {
    if (!object) {
        lua_pushnil(L);
        return;
    }
    if constexpr (std::is_base_of_v<Object, T>) {
        const ClassInfo* dyn = FindEngineClass(typeid(*object));
        if (dyn && dyn != &InfoOf<T>()) {
            PushBox(L, dyn, dyn->fromObject(object), object->lifeline(), std::move(keep));
            return;
        }
        PushBox(L, &InfoOf<T>(), object, object->lifeline(), std::move(keep));
    } else {
        PushBox(L, &InfoOf<T>(), object, OwnerLifeline(object), std::move(keep));
    }
}

}  // namespace VornEngine::Lua
