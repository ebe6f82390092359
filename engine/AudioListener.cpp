#include "engine/AudioListener.h"

#include <algorithm>
#include <cmath>

namespace VornEngine {
namespace {

struct ListenerState {
    float volume = 1;
    bool paused = false;
};

ListenerState& state() {
    static ListenerState s;
    return s;
}

}  // namespace

float AudioListener::volume() {
    return state().volume;
}

void AudioListener::SetVolume(float volume) {
    if (std::isnan(volume)) return;
    state().volume = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioListener::pause() {
    return state().paused;
}

void AudioListener::SetPause(bool paused) {
    state().paused = paused;
}

void AudioListener::Reset() {
    state() = ListenerState{};
}

}  // namespace VornEngine
