/*
 * Forwards the frame time and the application's pause changes to Lua callbacks; the pause
 * subscription lasts from OnEnable to OnDisable.
 */
#include "ui/BackstageEX.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "ui/ProtectedLuaCall.h"

using namespace VornEngine;

void BackstageEX::OnEnable() {
    // The subscription captures a handle, not this, so a notice that arrives after the component
    // is gone does nothing.
    Handle<BackstageEX> self(this);
    pauseSubscription_ = Application::SubscribePause([self](bool paused) {
        if (BackstageEX* b = self.get()) b->OnApplicationPause(paused);
    });
}

void BackstageEX::OnDisable() {
    Application::UnsubscribePause(pauseSubscription_);
    pauseSubscription_ = 0;
}

void BackstageEX::Update() {
    ProtectedLuaCall(updata, Engine::Get().deltaTime());
}

void BackstageEX::OnApplicationPause(bool paused) {
    ProtectedLuaCall(paused ? on_pause : on_end_pause);
}
