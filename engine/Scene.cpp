/*
 * Owns a scene's root objects. AddRoot takes an object over, RemoveRoot hands ownership back, and
 * DestroyAll relies on DestroyNow to detach each root from the list.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace VornEngine {

// Defined here, where SceneObject is a complete type that unique_ptr can delete.
Scene::~Scene() = default;

void Scene::ForEachLoadedRoot(const std::function<void(SceneObject*)>& fn) {
    for (Scene* scene : {Engine::Get().activeScene(), Engine::Get().persistentScene()}) {
        if (!scene) continue;
        // Indexed because fn may add roots, which can reallocate the vector.
        for (size_t i = 0; i < scene->roots_.size(); ++i) fn(scene->roots_[i].get());
    }
}

void Scene::AddRoot(std::unique_ptr<SceneObject> root) {
    root->scene_ = this;
    root->parent_ = nullptr;
    roots_.push_back(std::move(root));
}

std::unique_ptr<SceneObject> Scene::RemoveRoot(SceneObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [root](auto& r) { return r.get() == root; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void Scene::DestroyAll() {
    while (!roots_.empty()) roots_.back()->DestroyNow();
}

}  // namespace VornEngine
