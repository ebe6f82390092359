/*
 * Keeps a tree of objects in which a parent's children_ owns its children and a scene owns the
 * roots, so scene() climbs to the root to find its answer. Activity is inherited, so a change is
 * pushed down the whole subtree. Destruction runs through children, then components, then marks
 * the object, detaches it from its owner and hands it to Engine::Bury.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace VornEngine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

// The returned pointer does not own the object: the parent's list does, or the active scene when
// no parent is given.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* object = owned.get();
    if (parent) {
        object->parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        Engine::Get().activeScene()->AddRoot(std::move(owned));
    }
    return object;
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    // The visit goes on after a match, and the !found test keeps the first one.
    ForEachLoaded([&](GameObject* o) {
        if (!found && !o->IsDestroyed() && o->activeInHierarchy() && o->name_ == name) found = o;
    });
    return found;
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    // Only a root can move; a null, parented or already persistent object is left as it is.
    if (!object || object->parent_ || object->scene_ == Engine::Get().persistentScene()) return;
    auto owned = object->Detach();
    Engine::Get().persistentScene()->AddRoot(std::move(owned));
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    // Descendants refresh too, because activeInHierarchy depends on every ancestor.
    RefreshActiveTree();
}

Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    components_.push_back(std::move(component));
    // The component is in components_ before Attach runs, so it can already be found there.
    c->Attach(this);
}

void GameObject::RefreshActiveTree() {
    if (IsDestroyed()) return;
    // Indexing with a fresh size() tolerates additions during the calls, which could invalidate
    // iterators.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshActive();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveTree();
}

// Clears the link to the owner and returns the ownership; null when the object had neither parent
// nor scene.
std::unique_ptr<GameObject> GameObject::Detach() {
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
        if (it != siblings.end()) {
            self = std::move(*it);
            siblings.erase(it);
        }
        parent_ = nullptr;
    } else if (scene_) {
        self = scene_->RemoveRoot(this);
        scene_ = nullptr;
    }
    return self;
}

void GameObject::RemoveDestroyedComponents() {
    for (auto it = components_.begin(); it != components_.end();) {
        if ((*it)->IsDestroyed()) {
            Engine::Get().Bury(std::move(*it));
            it = components_.erase(it);
        } else {
            ++it;
        }
    }
}

void GameObject::DestroyNow() {
    if (IsDestroyed() || destroying_) return;
    destroying_ = true;
    // Children first, then this object's components in the order they were added; the
    // components stay in place (and their gameObject valid) while they are torn down.
    // A child already being torn down further up the stack (its OnDestroy destroyed this
    // object) finishes there; skipping it keeps this loop from spinning on it.
    for (;;) {
        // The search starts again from the last child each time, as each teardown changes the
        // list.
        auto child =
            std::find_if(children_.rbegin(), children_.rend(), [](auto& c) { return !c->destroying_; });
        if (child == children_.rend()) break;
        (*child)->DestroyNow();
    }
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->DestroyNow();
    MarkDestroyed();
    auto self = Detach();
    if (self) Engine::Get().Bury(std::move(self));
}

}  // namespace VornEngine
