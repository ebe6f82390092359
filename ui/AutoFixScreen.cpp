/*
 * Works out a reference size of fixed width from the screen's aspect ratio and gives it to the
 * canvas scaler when the orientation changes. Awake fills the shared static fields, Update reads
 * them, and a shutdown hook restores the design values.
 */
#include "ui/AutoFixScreen.h"

#include <optional>
#include <string>

#include "engine/AndroidBridge.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/UiScaler.h"

using namespace VornEngine;

namespace Qel::UI {

void AutoFixScreen::Recompute(float& width, float& height, float& offset, float& scale) {
    if (Application::platform() != PlatformKind::Android) return;
    std::optional<std::string> model =
        AndroidBridge::CallActivity<std::optional<std::string>>("getSystemModel");
    Log::Info("zv_par = " + model.value_or(""));
    auto w = static_cast<float>(Screen::width());
    auto h = static_cast<float>(Screen::height());
    // A screen without a side has no aspect ratio: the values stay as they are.
    if (!(w > 0 && h > 0)) return;
    // A 1080 x 2400 screen gives 2400 / 1080 = 2.222, so a height of 1666.7 and a scale of 1.026.
    // Held sideways the ratio is 0.45, below 1, and is taken the other way round, again 2.222.
    float aspect = h / w;
    if (aspect < 1) aspect = w / h;
    width = kDesignWidth;
    height = aspect * kDesignWidth;
    offset = -0.0f;
    scale = height / kDesignHeight;
}

void AutoFixScreen::ArmReset() {
    // The local static adds the hook once, however often ArmReset is called.
    static const int resetHook = Engine::Get().AddShutdownHook([] {
        ResolutionWidth = kDesignWidth;
        ResolutionHeight = kDesignHeight;
        ResolutionOffset = 0;
        ResolutionScale = 1;
    });
    (void)resetHook;
}

AutoFixScreen::AutoFixScreen() {
    ArmReset();
}

void AutoFixScreen::Awake() {
    Recompute(ResolutionWidth, ResolutionHeight, ResolutionOffset, ResolutionScale);
}

void AutoFixScreen::Start() {
    Application::SetSleepTimeout(ScreenSleep::Never);
}

void AutoFixScreen::Update() {
    ScreenOrientation now = Screen::orientation();
    if (now == mLastOrientation) return;
    // Stored before the scaler is looked up, so an object without one is not searched again until
    // the orientation changes.
    mLastOrientation = now;
    auto* scaler = sceneObject()->GetComponent<UiScaler>();
    if (!scaler) return;
    if (now == ScreenOrientation::Portrait || now == ScreenOrientation::PortraitUpsideDown)
        scaler->designResolution = {ResolutionWidth, ResolutionHeight};
    else
        scaler->designResolution = {ResolutionHeight, ResolutionWidth};
    Log::Info("Update_Screen");
}

}  // namespace Qel::UI
