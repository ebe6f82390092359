#include "engine/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/AudioListener.h"
#include "engine/Time.h"

namespace VornEngine {

double AudioSource::length() const {
    return clip_ && !clip_->IsDestroyed() ? clip_->length() : 0.0;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    if (std::isnan(volume)) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetTime(float seconds) {
    if (std::isnan(seconds)) return;
    time_ = std::clamp(static_cast<double>(seconds), 0.0, length());
}

void AudioSource::Play() {
    if (length() <= 0) return;
    if (state_ == State::Playing || time_ >= length()) time_ = 0;
    state_ = State::Playing;
}

void AudioSource::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    time_ = 0;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    if (state_ != State::Playing || AudioListener::pause()) return;
    const double len = length();
    if (len <= 0) {  // the clip went away
        Stop();
        return;
    }
    time_ += Time::deltaTime();
    if (time_ < len) return;
    if (loop)
        time_ = std::fmod(time_, len);
    else
        Stop();
}

void AudioSource::CopyFrom(const Component& source, const CloneMap& map) {
    Component::CopyFrom(source, map);
    const auto& from = static_cast<const AudioSource&>(source);
    loop = from.loop;
    mute = from.mute;
    playOnAwake = from.playOnAwake;
    clip_ = from.clip_;
    volume_ = from.volume_;
}

}  // namespace VornEngine
