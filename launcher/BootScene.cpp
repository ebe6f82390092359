/*
 * Start makes one request and returns; nothing here waits for the scene.
 */
#include "launcher/BootScene.h"

#include "engine/SceneManager.h"

void BootScene::Start() {
    VornEngine::SceneManager::LoadSceneAsync("logo");
}
