#pragma once
// A loaded scene: its name and its root objects. The SceneManager owns scenes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VornEngine {

class SceneObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

    // Calls fn on each root of the active scene and of the objects kept across loads.
    static void ForEachLoadedRoot(const std::function<void(SceneObject*)>& fn);

private:
    friend class SceneObject;
    friend class Transform;
    friend class SceneManager;
    friend class Engine;
    void AddRoot(std::unique_ptr<SceneObject> root);
    std::unique_ptr<SceneObject> RemoveRoot(SceneObject* root);
    void DestroyAll();
    void RemoveDestroyedRoots();

    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace VornEngine
