#include "engine/SceneObject.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace VornEngine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}
SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    std::unique_ptr<SceneObject> owned(new SceneObject(std::move(name)));
    SceneObject* object = owned.get();
    if (parent) {
        object->parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        Engine::Get().activeScene()->AddRoot(std::move(owned));
    }
    return object;
}

SceneObject* SceneObject::Find(std::string_view name) {
    SceneObject* found = nullptr;
    ForEachLoaded([&](SceneObject* o) {
        if (!found && !o->IsDestroyed() && o->activeInHierarchy() && o->name_ == name) found = o;
    });
    return found;
}

void SceneObject::KeepAcrossLoads(SceneObject* object) {
    if (!object || object->IsDestroyed() || object->parent_ ||
        object->scene_ == Engine::Get().persistentScene())
        return;
    auto owned = object->Detach();
    Engine::Get().persistentScene()->AddRoot(std::move(owned));
}

bool SceneObject::activeInHierarchy() const {
    // Under a destroyed object nothing wakes: it is freed with that object, without OnDestroy.
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_ || o->IsDestroyed()) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    RefreshActiveTree();
}

Scene* SceneObject::scene() const {
    const SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    components_.push_back(std::move(component));
    c->Attach(this);
}

void SceneObject::RefreshActiveTree() {
    if (IsDestroyed()) return;
    // OnEnable and OnDisable may destroy or move components and children, which shifts these
    // lists: walk copies. What they remove stays in memory until the end of the frame.
    std::vector<Component*> components;
    components.reserve(components_.size());
    for (auto& c : components_) components.push_back(c.get());
    for (Component* c : components) c->RefreshActive();
    std::vector<SceneObject*> children;
    children.reserve(children_.size());
    for (auto& c : children_) children.push_back(c.get());
    for (SceneObject* c : children) c->RefreshActiveTree();
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
    std::unique_ptr<SceneObject> self;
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

void SceneObject::RemoveDestroyedComponents() {
    for (auto it = components_.begin(); it != components_.end();) {
        if ((*it)->IsDestroyed()) {
            Engine::Get().Bury(std::move(*it));
            it = components_.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneObject::DestroyNow() {
    if (IsDestroyed() || destroying_) return;
    destroying_ = true;
    // Children first, then this object's components in the order they were added; the
    // components stay in place (and their gameObject valid) while they are torn down.
    // A child already being torn down further up the stack (its OnDestroy destroyed this
    // object) finishes there; skipping it keeps this loop from spinning on it.
    for (;;) {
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
