/*
 * Turns multi-touch off through the application's setting on Start.
 */
#include "ui/InputController.h"

#include "engine/Application.h"

void InputController::Start() {
    VornEngine::Application::SetMultiTouchEnabled(false);
}
