#pragma once
// Pairs the objects and components of a cloned subtree with their copies, so that a copied
// component can point at the copies of what its original pointed at inside the subtree.
// SceneObject::Clone fills it and hands it to every Component::CopyFrom.
#include <unordered_map>

#include "engine/Object.h"

namespace VornEngine {

class CloneMap {
public:
    void Add(const Object* original, Object* copy) { copies_[original] = copy; }

    // The copy of `original` when it lies in the cloned subtree, else `original` itself.
    template <class T>
    T* Map(T* original) const {
        if (!original) return nullptr;
        auto it = copies_.find(static_cast<const Object*>(original));
        if (it == copies_.end()) return original;
        return dynamic_cast<T*>(it->second);
    }
    template <class T>
    Handle<T> Map(const Handle<T>& original) const {
        return Handle<T>(Map(original.get()));
    }

private:
    std::unordered_map<const Object*, Object*> copies_;
};

}  // namespace VornEngine
