/*
 * Keeps a play state and a clock that Update advances while Playing. Reaching the end goes through
 * Stop, which resets state and time before raising stopped, so a subscriber can call Play again.
 */
#include "engine/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"

namespace VornEngine::Playables {

void PlayableDirector::Play() {
    if (!playableAsset) {
        Log::Error("PlayableDirector: no playable asset to play");
        return;
    }
    if (state_ == DirectorState::Playing) return;
    state_ = DirectorState::Playing;
    playFrame_ = Time::frameCount();
}

void PlayableDirector::Play(PlayableAsset* asset) {
    playableAsset = asset;
    // Set directly rather than through Stop, so replacing a sequence does not raise stopped.
    // Without it, Play would return early when already Playing.
    state_ = DirectorState::Stopped;
    time_ = 0;
    Play();
}

void PlayableDirector::Pause() {
    if (state_ == DirectorState::Playing) state_ = DirectorState::Paused;
}

void PlayableDirector::Stop() {
    if (state_ == DirectorState::Stopped) return;
    state_ = DirectorState::Stopped;
    time_ = 0;
    stopped.Raise(this);
}

void PlayableDirector::SetTime(double time) {
    time_ = std::isnan(time) ? 0 : std::clamp(time, 0.0, duration());
}

double PlayableDirector::duration() const {
    PlayableAsset* asset = playableAsset.get();
    return asset ? asset->duration() : 0;
}

void PlayableDirector::Update() {
    if (state_ != DirectorState::Playing) return;
    if (!playableAsset) {
        Stop();
        return;
    }
    if (Time::frameCount() != playFrame_)
        time_ = std::min(time_ + static_cast<double>(Time::deltaTime()), duration());
    // Time is capped first: 9.9 plus 0.2 with duration 10 becomes 10 and stops. A zero duration
    // stops at the first Update.
    if (time_ >= duration()) Stop();
}

}  // namespace VornEngine::Playables
