#pragma once
// A fixture with the launcher's scene: one object that holds the launcher's view and the
// launcher itself, and the helpers the launcher's tests drive it with.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "launcher/Launcher.h"
#include "tests/testkit/PhaseLauncher.h"
#include "launcher/LauncherUI.h"
#include "tests/testkit/StepUntil.h"

namespace VornTest {

class LauncherSceneFixture : public ::testing::Test {
protected:
    // Creates the object, its view and its launcher, and starts both with a frame of no game
    // time: the back-references point at this launcher.
    void StartLauncherScene() {
        holder = VornEngine::SceneObject::Create("launcher");
        ui = LauncherUI::CreateLayout(holder);
        launcher = holder->AddComponent<VornTest::PhaseLauncher>();
        launcher->launcherUI = ui;
        VornEngine::Engine::Get().Step(0);
    }
    // Frames without game time passing until `done` holds, within a real-time bound.
    static bool Pump(const std::function<bool()>& done, double seconds = 10) {
        return StepUntil(done, seconds, 0);
    }
    bool DialogShown() const { return ui->dialogObj->activeSelf(); }

    VornEngine::SceneObject* holder = nullptr;
    LauncherUI* ui = nullptr;
    Launcher* launcher = nullptr;
};

}  // namespace VornTest
