/*
 * Awake hands the component's four public fields to the shared static computation and then logs
 * them; Start sets the application-wide sleep timeout.
 */
#include "ui/FixScreenAuto.h"

#include "engine/Application.h"
#include "engine/DecimalText.h"
#include "engine/Log.h"

using namespace VornEngine;

void FixScreenAuto::Awake() {
    // Has to come before the second warning, which prints these four fields as they stand after
    // the call.
    Qel::UI::AutoFixScreen::Recompute(ResolutionWidth, ResolutionHeight, ResolutionOffset, ResolutionScale);
    Log::Warning("AutoFixScreen [w:" + std::to_string(Screen::width()) +
                 ",h:" + std::to_string(Screen::height()) + "]");
    Log::Warning("AutoFixScreen [w:" + DecimalText::General(ResolutionWidth) + ",h:" +
                 DecimalText::General(ResolutionHeight) + "][s:" + DecimalText::General(ResolutionScale) +
                 ",o" + DecimalText::General(ResolutionOffset) + "]");
}

void FixScreenAuto::Start() {
    Application::SetSleepTimeout(ScreenSleep::Never);
}
