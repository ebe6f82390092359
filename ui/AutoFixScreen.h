#pragma once
// Fits the UI's portrait design of 750 x 1624 units to the device. When it is created on Android
// it asks the activity for the device model (logged as "zv_par = " and the answer) and works out
// the reference size that keeps the width at 750 units for the screen's aspect ratio (long side
// over short side), publishing it in the static fields for the scripts; every instance gives the
// same values for the same screen. Elsewhere the fields keep their first values, as they do when
// the activity call fails (the error is logged and the component goes on) or a screen side is 0.
// Once started it keeps the screen from sleeping, and every frame in which the screen orientation
// differs from the last one seen it sets the reference resolution of the canvas scaler on its
// object: (width, height) in portrait, (height, width) in any other orientation, logging
// "Update_Screen". The static fields go back to their first values when the engine resets.
// Main thread only.
#include "engine/Component.h"
#include "engine/Screen.h"

namespace Qel::UI {

class AutoFixScreen : public VornEngine::Component {
public:
    static constexpr float kDesignWidth = 750;
    static constexpr float kDesignHeight = 1624;

    static inline float ResolutionWidth = kDesignWidth;
    static inline float ResolutionHeight = kDesignHeight;
    static inline float ResolutionOffset = 0;
    static inline float ResolutionScale = 1;

    // The values for the current screen: asks the activity for the device model and logs it,
    // then fills the four values. Does nothing off Android; keeps them for a screen side of 0.
    // Throws what the activity call throws, before anything is logged or changed.
    static void Recompute(float& width, float& height, float& offset, float& scale);

    // Makes an engine reset or shutdown restore the static fields; the constructor and the Lua
    // binder call it.
    static void ArmReset();

    AutoFixScreen();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    VornEngine::ScreenOrientation mLastOrientation = VornEngine::ScreenOrientation::Unknown;
};

}  // namespace Qel::UI
