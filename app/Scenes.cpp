#include "app/Scenes.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/lua/LuaModules.h"
#include "host/HostBindings.h"
#include "host/MainBehaviour.h"
#include "platform/PlatformBindings.h"

namespace VornPlayer {

using namespace VornEngine;

void RegisterScenes() {
    SceneManager::RegisterScene(
        "main", [] { GameObject::Create("Main")->AddComponent<ZVFwk::Core::MainBehaviour>(); });
}

void RegisterLuaSurface() {
    Lua::LuaBinders::Add(&ZVFwk::Core::RegisterHostBindings);
}

}  // namespace VornPlayer
