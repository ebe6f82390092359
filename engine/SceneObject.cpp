/*
 * Maintains the object tree: it creates, clones, activates, reorders and destroys objects. An
 * attached object is owned by its parent's children_ or its scene's roots_, and its parent_ or
 * scene_ points back to that owner, so both sides must change together. Activation flows down the
 * tree through RefreshActiveTree. Destruction works from the children up, then detaches the object
 * and hands it to Engine::Bury instead of freeing it on the spot.
 */
#include "engine/SceneObject.h"

#include <algorithm>

#include "engine/CloneMap.h"
#include "engine/Engine.h"
#include "engine/EngineCallback.h"
#include "engine/Log.h"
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
        // An active scene must exist here, as the pointer is used unchecked.
        Engine::Get().activeScene()->AddRoot(std::move(owned));
    }
    return object;
}

SceneObject* SceneObject::Find(std::string_view name) {
    SceneObject* found = nullptr;
    // The walk cannot stop early, so the !found test is what keeps the first match.
    ForEachLoaded([&](SceneObject* o) {
        if (!found && !o->IsDestroyed() && o->activeInHierarchy() && o->name_ == name) found = o;
    });
    return found;
}

void SceneObject::KeepAcrossLoads(SceneObject* object) {
    // Children are refused because their parent owns them. An object already in the persistent
    // scene keeps its place in the root list.
    if (!object || object->IsDestroyed() || object->parent_ ||
        object->scene_ == Engine::Get().persistentScene())
        return;
    auto owned = object->Detach();
    Engine::Get().persistentScene()->AddRoot(std::move(owned));
}

SceneObject* SceneObject::Clone(SceneObject* original, SceneObject* parent) {
    return CloneTree(original, parent, nullptr, nullptr);
}

SceneObject* SceneObject::Clone(SceneObject* original, SceneObject* parent, Vector3 position,
                                Quaternion rotation) {
    return CloneTree(original, parent, &position, &rotation);
}

// Works in passes: list the subtree, make objects and components while filling the map, then copy
// state. The map is complete before the first CopyFrom, so a component can refer to a copy made
// after its own.
SceneObject* SceneObject::CloneTree(SceneObject* original, SceneObject* parent, const Vector3* position,
                                    const Quaternion* rotation) {
    if (!original || original->IsDestroyed() || (parent && parent->IsDestroyed())) return nullptr;
    // The subtree is listed before anything is made: a copy placed inside its own original must
    // not be copied again.
    struct Node {
        SceneObject* original;
        size_t parent;
    };
    // Breadth first: for A with children B and C, and D under B, the list is A, B, C, D with
    // parent indices 0, 0, 0, 1. A parent always precedes its children, so its copy exists when
    // theirs are made.
    std::vector<Node> nodes{{original, 0}};
    for (size_t i = 0; i < nodes.size(); ++i)
        for (auto& child : nodes[i].original->children_)
            if (!child->IsDestroyed()) nodes.push_back({child.get(), i});

    // The copy's root stays inactive while it is built, so that no copy wakes before its state
    // is in place.
    CloneMap map;
    std::vector<SceneObject*> copies;
    std::vector<std::pair<const Component*, Component*>> components;
    for (size_t i = 0; i < nodes.size(); ++i) {
        SceneObject* from = nodes[i].original;
        SceneObject* copy = Create(from->name_, i == 0 ? parent : copies[nodes[i].parent]);
        // Descendants can take their own flag at once, since the inactive root holds them back.
        copy->active_ = i == 0 ? false : from->active_;
        copy->transform_.localPosition = from->transform_.localPosition;
        copy->transform_.localScale = from->transform_.localScale;
        copy->transform_.localEulerAngles = from->transform_.localEulerAngles;
        copies.push_back(copy);
        map.Add(from, copy);
        for (auto& c : from->components_) {
            if (c->IsDestroyed()) continue;
            if (!c->factory_) {
                Log::Warning("a component of " + from->name_ +
                             " cannot be cloned: its type has no default constructor");
                continue;
            }
            std::unique_ptr<Component> made = c->factory_();
            // Passed on so that the copy can itself be cloned.
            made->factory_ = c->factory_;
            made->enabled_ = c->enabled_;
            Component* raw = made.get();
            copy->AttachComponent(std::move(made));
            map.Add(c.get(), raw);
            components.emplace_back(c.get(), raw);
        }
    }
    for (auto& [from, to] : components)
        EngineCallback::Run([&, from = from, to = to] { to->CopyFrom(*from, map); });

    SceneObject* root = copies.front();
    // Placed before activation, so that waking components see the final position and rotation.
    if (position) root->transform_.SetPosition(*position);
    if (rotation) root->transform_.SetRotation(*rotation);
    // Uses the original's own flag, not its state in the hierarchy. If that is false, SetActive
    // finds nothing to change and returns.
    root->SetActive(original->active_);
    return root;
}

// The list that owns this object, or null while it is detached.
std::vector<std::unique_ptr<SceneObject>>* SceneObject::siblings() const {
    if (parent_) return &parent_->children_;
    if (scene_) return &scene_->roots_;
    return nullptr;
}

int SceneObject::siblingIndex() const {
    auto* list = siblings();
    if (!list) return 0;
    auto it = std::find_if(list->begin(), list->end(), [this](auto& c) { return c.get() == this; });
    return static_cast<int>(it - list->begin());
}

void SceneObject::SetSiblingIndex(int index) {
    auto* list = siblings();
    if (!list || list->empty()) return;
    auto it = std::find_if(list->begin(), list->end(), [this](auto& c) { return c.get() == this; });
    if (it == list->end()) return;
    size_t from = static_cast<size_t>(it - list->begin());
    // Negative indices go to the front, too large ones to the end. In A, B, C, D, moving A to 2
    // gives B, C, A, D, and moving D to 1 gives A, D, B, C.
    size_t to = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list->size()) - 1));
    if (from < to)
        std::rotate(list->begin() + from, list->begin() + from + 1, list->begin() + to + 1);
    else if (to < from)
        std::rotate(list->begin() + to, list->begin() + from, list->begin() + from + 1);
}

bool SceneObject::activeInHierarchy() const {
    // Under a destroyed object nothing wakes: it is freed with that object, without OnDestroy.
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_ || o->IsDestroyed()) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active_ == active) return;
    // Stored before the walk, so that callbacks already read the new value.
    active_ = active;
    RefreshActiveTree();
}

// Only a root carries scene_, hence the climb; null if that root is detached.
Scene* SceneObject::scene() const {
    const SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Stored before Attach runs, so GetComponent can already find it by then.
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

// Passes ownership to the caller, who must place or bury the object, as dropping the result
// deletes it with its subtree. Null when it was in no list.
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
            // erase then removes only the emptied pointer and yields the next position.
            Engine::Get().Bury(std::move(*it));
            it = components_.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneObject::DestroyNow() {
    // destroying_ stops re-entry from callbacks during the teardown, before MarkDestroyed has run.
    if (IsDestroyed() || destroying_) return;
    destroying_ = true;
    // Children first, then this object's components in the order they were added; the
    // components stay in place (and their gameObject valid) while they are torn down.
    // A child already being torn down further up the stack (its OnDestroy destroyed this
    // object) finishes there; skipping it keeps this loop from spinning on it.
    for (;;) {
        // Searched afresh from the back each time, because DestroyNow removes the child and
        // callbacks may change the list.
        auto child =
            std::find_if(children_.rbegin(), children_.rend(), [](auto& c) { return !c->destroying_; });
        if (child == children_.rend()) break;
        (*child)->DestroyNow();
    }
    // The size is read on each turn, so a component added during teardown is destroyed too.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->DestroyNow();
    MarkDestroyed();
    // self keeps the object alive while its own member function finishes.
    auto self = Detach();
    if (self) Engine::Get().Bury(std::move(self));
}

}  // namespace VornEngine
