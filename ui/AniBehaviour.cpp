/*
 * Passes animation calls to the controller on the same object and animation events back to a Lua
 * callback. Awake looks the controller up once and keeps a handle; the other methods resolve that
 * handle at each call and do nothing when it gives null.
 */
#include "ui/AniBehaviour.h"

#include "engine/SceneObject.h"
#include "ui/ProtectedLuaCall.h"

using namespace VornEngine;

namespace Qel::UI {

AniBehaviour::AniBehaviour() {
    RegisterMethod("ani_event", [this](const std::string& text) { ani_event(text); });
}

void AniBehaviour::Awake() {
    animator = sceneObject()->GetComponent<AnimationController>();
}

void AniBehaviour::SetTrigger(const std::string& name) {
    if (AnimationController* a = animator.get()) a->SetTrigger(name);
}

void AniBehaviour::SetInteger(const std::string& name, int32_t i) {
    if (AnimationController* a = animator.get()) a->SetInteger(name, i);
}

void AniBehaviour::Play(const std::string& name) {
    if (AnimationController* a = animator.get()) {
        // Stop leaves the controller disabled, so without this a play after Stop would stay
        // frozen.
        a->SetEnabled(true);
        a->Play(name);
    }
}

void AniBehaviour::Play(const std::string& name, int32_t layera, float normalizedTime) {
    if (AnimationController* a = animator.get()) {
        a->SetEnabled(true);
        a->Play(name, layera, normalizedTime);
    }
}

void AniBehaviour::Stop() {
    if (AnimationController* a = animator.get()) a->SetEnabled(false);
}

void AniBehaviour::ani_event(const std::string& eventName) {
    ProtectedLuaCall(eventFunc, eventName);
}

}  // namespace Qel::UI
