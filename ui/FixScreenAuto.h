#pragma once
// The instance form of Qel.UI.AutoFixScreen: when it is created it works out the same reference
// size into its own fields (on Android only) and logs, as warnings on every platform, the screen
// size in pixels and the four values; a failed activity call ends that step before the warnings
// (the error is logged and the component goes on). Once started it keeps the screen from
// sleeping. It does not follow the orientation. Main thread only.
#include "engine/Component.h"
#include "engine/Screen.h"
#include "ui/AutoFixScreen.h"

class FixScreenAuto : public VornEngine::Component {
public:
    float ResolutionWidth = Qel::UI::AutoFixScreen::kDesignWidth;
    float ResolutionHeight = Qel::UI::AutoFixScreen::kDesignHeight;
    float ResolutionOffset = 0;
    float ResolutionScale = 1;

protected:
    void Awake() override;
    void Start() override;

private:
    [[maybe_unused]] VornEngine::ScreenOrientation mLastOrientation = VornEngine::ScreenOrientation::Unknown;
};
