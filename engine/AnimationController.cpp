#include "engine/AnimationController.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/MessageReceiver.h"
#include "engine/Time.h"

namespace VornEngine {

void AnimationController::AddState(AnimationState state) {
    if (!(state.length > 0) || !std::isfinite(state.length)) state.length = 0;
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    for (auto& s : states_)
        if (s.name == state.name) {
            s = std::move(state);
            return;
        }
    states_.push_back(std::move(state));
}

bool AnimationController::HasState(const std::string& name) const {
    return Find(name) != nullptr;
}

const AnimationState* AnimationController::Find(const std::string& name) const {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool AnimationController::Play(const std::string& stateName) {
    if (!Find(stateName)) {
        Log::Error("AnimationController: no state named '" + stateName + "'");
        return false;
    }
    current_ = stateName;
    time_ = 0;
    playFrame_ = Time::frameCount();
    nextEvent_ = 0;
    playing_ = true;
    ++plays_;
    return true;
}

void AnimationController::Update() {
    if (!playing_) return;
    const AnimationState* state = Find(current_);
    if (!state) {
        playing_ = false;
        return;
    }
    if (Time::frameCount() != playFrame_)
        time_ = std::min(time_ + static_cast<double>(Time::deltaTime()), static_cast<double>(state->length));
    uint64_t play = plays_;
    while (nextEvent_ < state->events.size() && state->events[nextEvent_].time <= time_) {
        AnimationEvent fired = state->events[nextEvent_++];
        if (MessageReceiver::SendTo(sceneObject(), fired.function, fired.argument) == 0)
            Log::Error("AnimationController: no receiver for animation event " + fired.function);
        // The event may have destroyed this component, played a state or replaced this one.
        if (IsDestroyed() || plays_ != play || !playing_) return;
        if (!(state = Find(current_))) return;
    }
    if (time_ >= state->length) playing_ = false;
}

}  // namespace VornEngine
