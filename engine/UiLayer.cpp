/*
 * Calls the UI passes in a fixed order and keeps no state of its own.
 */
#include "engine/UiLayer.h"

#include "engine/Canvas.h"
#include "engine/Clipboard.h"
#include "engine/EventSystem.h"
#include "engine/InputModule.h"
#include "engine/LayoutPass.h"
#include "engine/SoftKeyboard.h"
#include "engine/Tween.h"

namespace VornEngine {

void UiLayer::ProcessInput() {
    Canvas::RefreshAll();
    InputModule::Process();
}

void UiLayer::LateFramePass(float dt) {
    // Goes first, so that canvases and layout are worked out from the values the steps have just
    // set.
    Tween::Advance(dt);
    Canvas::RefreshAll();
    LayoutPass::Run();
}

void UiLayer::Reset() {
    Canvas::Reset();
    InputModule::Reset();
    EventSystem::Reset();
    Tween::Reset();
    LayoutPass::Reset();
    Clipboard::Reset();
    SoftKeyboard::Reset();
}

}  // namespace VornEngine
