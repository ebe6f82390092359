/*
 * Static front to the engine's scene builders and load requests, with no state of its own. Both
 * load calls go through RequestLoad; only LoadSceneAsync hands the operation back.
 */
#include "engine/SceneManager.h"

#include "engine/Engine.h"

namespace VornEngine {

void SceneManager::RegisterScene(const std::string& name, Builder build) {
    // Registering a name again replaces its builder.
    Engine::Get().sceneBuilders()[name] = std::move(build);
}

bool SceneManager::IsRegistered(const std::string& name) {
    return Engine::Get().sceneBuilders().count(name) > 0;
}

void SceneManager::LoadScene(const std::string& name) {
    Engine::Get().RequestLoad(name, std::make_shared<AsyncOperation>(), false);
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    Engine::Get().RequestLoad(name, op, true);
    return op;
}

Scene* SceneManager::GetActiveScene() {
    return Engine::Get().activeScene();
}

}  // namespace VornEngine
