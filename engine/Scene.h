#pragma once
// A loaded scene: its name and its root objects. The SceneManager owns scenes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VornEngine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // Calls fn on each root of the active scene and of the objects kept across loads.
    static void ForEachLoadedRoot(const std::function<void(GameObject*)>& fn);

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Engine;
    void AddRoot(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> RemoveRoot(GameObject* root);
    void DestroyAll();
    void RemoveDestroyedRoots();

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace VornEngine
