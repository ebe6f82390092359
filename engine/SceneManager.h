#pragma once
// Scenes registered by name with a function that builds their objects. A load replaces the
// active scene at the end of the frame (LoadScene) or a frame later (LoadSceneAsync); the old
// scene's objects are destroyed and their OnDestroy runs.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/AsyncOperation.h"

namespace VornEngine {

class Scene;

class SceneManager {
public:
    using Builder = std::function<void()>;
    static void RegisterScene(const std::string& name, Builder build);
    static bool IsRegistered(const std::string& name);
    static void LoadScene(const std::string& name);
    static AsyncOperationPtr LoadSceneAsync(const std::string& name);
    static Scene* GetActiveScene();
};

}  // namespace VornEngine
