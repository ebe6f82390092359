#include "app/Scenes.h"

#include "assets/AssetsBindings.h"
#include "engine/AnimationController.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/SkeletonPlayer.h"
#include "engine/lua/LuaModules.h"
#include "host/HostBindings.h"
#include "host/MainBehaviour.h"
#include "launcher/BootScene.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherBindings.h"
#include "launcher/LauncherSpine.h"
#include "launcher/LauncherUI.h"
#include "launcher/Logo.h"
#include "launcher/fix_src.h"
#include "platform/LocalVornToPlatform.h"
#include "platform/PlatformBindings.h"
#include "platform/PlatformToVorn.h"
#include "scene/SceneBindings.h"
#include "ui/UiBindings.h"

namespace VornPlayer {

using namespace VornEngine;

namespace {

// The splash: the background at the size of the screen's reference layout, the logo and the
// tips at their pictures' sizes once loaded, and the two-second animation whose end loads the
// launcher. The controller waits disabled until the splash routine plays it.
void BuildLogoScene() {
    SceneObject* holder = SceneObject::Create(kLogoObject);
    RectTransform::Ensure(holder)->SetSizeDelta({1334, 750});
    auto image = [holder](const char* name, Vector2 size, Vector2 position) {
        SceneObject* o = SceneObject::Create(name, holder);
        RectTransform* rt = RectTransform::Ensure(o);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        o->AddComponent<Image>();
        return o;
    };
    SceneObject* bg = image("bg", {1334, 750}, {0, 0});
    SceneObject* icon = image("sp_icon", {100, 100}, {0, 60});
    SceneObject* font = image("sp_font", {100, 100}, {0, -300});

    auto* animation = holder->AddComponent<AnimationController>();
    animation->AddState({"start_logo", 2.0f, {{2.0f, "ani_event", "start_logo"}}});
    animation->SetEnabled(false);
    holder->AddComponent<LocalVornToPlatform>();
    auto* logo = holder->AddComponent<Logo>();
    logo->sp_icon = icon;
    logo->sp_font = font;
    logo->bg = bg;
}

}  // namespace

void RegisterScenes() {
    SceneManager::RegisterScene("boot", [] { SceneObject::Create("Boot")->AddComponent<BootScene>(); });
    SceneManager::RegisterScene(kLogoScene, BuildLogoScene);
    // The launcher's view, the native message receiver and the command channel share one
    // object; the bridge is there before the view starts. The launcher starts its chain when
    // it starts, with the view set; its looping animation is a child of the view.
    SceneManager::RegisterScene("launcher", [] {
        SceneObject* holder = SceneObject::Create("Launcher");
        LauncherUI* ui = LauncherUI::CreateLayout(holder);
        holder->AddComponent<Qel::SDK::PlatformToVorn>();
        holder->AddComponent<LocalVornToPlatform>();
        holder->AddComponent<Launcher>()->launcherUI = ui;
        SceneObject* spine = SceneObject::Create("spine", holder);
        auto* player = spine->AddComponent<SkeletonPlayer>();
        player->skeletonDataName = "launcher";
        spine->AddComponent<LauncherSpine>()->spine = player;
    });
    // The game's scripts reach repair mode through the fix_src of the main scene's object.
    SceneManager::RegisterScene("main", [] {
        SceneObject* main = SceneObject::Create("Main");
        main->AddComponent<fix_src>();
        main->AddComponent<ZVFwk::Core::MainBehaviour>();
    });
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
