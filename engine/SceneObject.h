#pragma once
// A scene object: a name, an active flag, a place in the hierarchy and its components.
// Objects are made with SceneObject::Create and owned by their parent or their scene.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace VornEngine {

class Scene;

class SceneObject : public Object {
public:
    // Makes an object under `parent`, or at the root of the active scene.
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    // The first active object of that name in the loaded scenes, or nullptr.
    static SceneObject* Find(std::string_view name);
    // Keeps a root object when the scene is replaced.
    static void KeepAcrossLoads(SceneObject* object);
    // Copies `original` with its subtree under `parent` (nullptr: the root of the active scene),
    // keeping its local placement, or placing it at a world position and rotation. Copied: names,
    // active flags, local placement, components with their enabled flags. Each component is made
    // by the factory of its type (types that are not default-constructible are left out with a
    // warning) and receives its original's serialisable state through Component::CopyFrom.
    // Awake and OnEnable of the copies run once the whole copy is built. nullptr when the
    // original or the parent is destroyed.
    static SceneObject* Clone(SceneObject* original, SceneObject* parent);
    static SceneObject* Clone(SceneObject* original, SceneObject* parent, Vector3 position,
                              Quaternion rotation);

    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    Scene* scene() const;
    // Place among the parent's children (or the scene's roots); later siblings are on top.
    int siblingIndex() const;
    // Moves the object to that place, clamped to the list.
    void SetSiblingIndex(int index);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* component = owned.get();
        if constexpr (std::is_default_constructible_v<T>)
            component->factory_ = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        AttachComponent(std::move(owned));
        return component;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyed()) found.push_back(t);
        return found;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    // The first component of type T on any object of the loaded scenes.
    template <class T>
    static T* FindFirstOfType() {
        T* found = nullptr;
        ForEachLoaded([&](SceneObject* o) {
            if (!found) found = o->GetComponent<T>();
        });
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls `fn` on every object of the loaded scenes, parents before children.
    template <class Fn>
    static void ForEachLoaded(Fn&& fn);
    template <class Fn>
    void ForEachInTree(Fn&& fn) {
        fn(this);
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInTree(fn);
    }

protected:
    void DestroyNow() override;

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Component;
    explicit SceneObject(std::string name);
    void AttachComponent(std::unique_ptr<Component> component);
    void RefreshActiveTree();
    std::unique_ptr<SceneObject> Detach();
    void RemoveDestroyedComponents();
    std::vector<std::unique_ptr<SceneObject>>* siblings() const;
    static SceneObject* CloneTree(SceneObject* original, SceneObject* parent, const Vector3* position,
                                  const Quaternion* rotation);

    std::string name_;
    bool active_ = true;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    bool destroying_ = false;
    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
};

}  // namespace VornEngine

#include "engine/Scene.h"

template <class Fn>
void VornEngine::SceneObject::ForEachLoaded(Fn&& fn) {
    Scene::ForEachLoadedRoot([&](SceneObject* root) { root->ForEachInTree(fn); });
}
