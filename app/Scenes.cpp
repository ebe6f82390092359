#include "app/Scenes.h"

#include "assets/AssetsBindings.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/lua/LuaModules.h"
#include "host/HostBindings.h"
#include "host/MainBehaviour.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherBindings.h"
#include "launcher/LauncherUI.h"
#include "platform/LocalVornToPlatform.h"
#include "platform/PlatformBindings.h"
#include "platform/PlatformToVorn.h"
#include "scene/SceneBindings.h"
#include "ui/UiBindings.h"

namespace VornPlayer {

using namespace VornEngine;

void RegisterScenes() {
    // The launcher's view, the native message receiver and the command channel share one
    // object; the bridge is there before the view starts.
    SceneManager::RegisterScene("launcher", [] {
        SceneObject* holder = SceneObject::Create("Launcher");
        LauncherUI* ui = LauncherUI::CreateLayout(holder);
        holder->AddComponent<Qel::SDK::PlatformToVorn>();
        holder->AddComponent<LocalVornToPlatform>();
        holder->AddComponent<Launcher>()->launcherUI = ui;
    });
    SceneManager::RegisterScene(
        "main", [] { SceneObject::Create("Main")->AddComponent<ZVFwk::Core::MainBehaviour>(); });
}

void RegisterLuaSurface() {
    // The host binds the engine's classes, which the other folders name as bases.
    Lua::LuaBinders::Add(&ZVFwk::Core::RegisterHostBindings);
    Lua::LuaBinders::Add(&RegisterPlatformBindings);
    Lua::LuaBinders::Add(&RegisterLauncherBindings);
    Lua::LuaBinders::Add(&RegisterAssetsBindings);
    Lua::LuaBinders::Add(&RegisterUiBindings);
    Lua::LuaBinders::Add(&RegisterSceneBindings);
}

}  // namespace VornPlayer
