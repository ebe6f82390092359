/*
 * Advances a set of particles by the frame's delta time. Update ages them, then EmitFor turns the
 * rate into whole particles and Add applies the cap; Emit goes straight to Add. Settings are read
 * when used, so a change to them takes effect without a restart.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace VornEngine {
namespace {

// A setting as a usable amount: not a number, infinite or negative count as 0.
double Amount(float v) {
    return std::isfinite(v) && v > 0 ? static_cast<double>(v) : 0.0;
}

}  // namespace

void ParticleSystem::Play() {
    // Resuming keeps the time, the carry and emitting_, so a system paused after its emission
    // ended does not emit again.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    if (state_ == State::Playing) return;
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
}

void ParticleSystem::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::Stop(bool clear) {
    state_ = State::Stopped;
    emitting_ = false;
    time_ = 0;
    emitCarry_ = 0;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int32_t count) {
    if (count > 0) Add(count);
}

void ParticleSystem::Add(int64_t count) {
    // Room is negative when maxParticles was lowered below the living count: with 12 alive and a
    // maximum of 10 it is -2, so nothing is added and nothing removed.
    const int64_t room = std::max<int64_t>(main.maxParticles, 0) - static_cast<int64_t>(particles_.size());
    count = std::min(count, room);
    const auto lifetime = static_cast<float>(Amount(main.startLifetime));
    for (int64_t i = 0; i < count; ++i)
        particles_.push_back(
            {main.startColor, lifetime, lifetime, static_cast<float>(Amount(main.startSize))});
}

void ParticleSystem::Age(double dt) {
    for (auto& p : particles_) p.remainingLifetime = static_cast<float>(p.remainingLifetime - dt);
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
}

void ParticleSystem::EmitFor(double seconds) {
    if (!emission.enabled || seconds <= 0) return;
    // At 10 a second, a frame of 0.25 s owes 2.5: 2 are emitted and 0.5 carried, so the next such
    // frame emits 3.
    emitCarry_ += Amount(emission.rateOverTime) * seconds;
    // An infinite carry would become NaN in the subtraction below and spoil every later frame.
    if (!std::isfinite(emitCarry_)) emitCarry_ = 0;
    const double whole = std::floor(emitCarry_);
    // The whole part is deducted even if Add has no room, so particles refused at the cap are not
    // made up later.
    emitCarry_ -= whole;
    // Bounded before the conversion: Add takes no more than there is room for.
    Add(static_cast<int64_t>(std::min(whole, static_cast<double>(main.maxParticles))));
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) Play();
}

void ParticleSystem::Update() {
    if (state_ == State::Paused) return;
    const double dt = Time::deltaTime();
    // Ageing comes before the state test so that particles left after Stop, or emitted while
    // stopped, still die; a paused system has returned already and keeps them frozen.
    Age(dt);
    if (state_ != State::Playing) return;
    const double duration = Amount(main.duration);
    if (emitting_) {
        if (main.loop) {
            EmitFor(dt);
            // The zero test avoids fmod by 0, which gives NaN.
            time_ = duration > 0 ? std::fmod(time_ + dt, duration) : 0;
        } else {
            // Only the part of the frame within the duration emits: at 4.75 of 5 s, a 0.5 s frame
            // emits for 0.25 s. If the duration was shortened below time_, the negative span emits
            // nothing.
            EmitFor(std::min(dt, duration - time_));
            time_ = std::min(time_ + dt, duration);
            if (time_ >= duration) emitting_ = false;
        }
    }
    if (!emitting_ && particles_.empty()) Stop();
}

void ParticleSystem::CopyFrom(const Component& source, const CloneMap& map) {
    Component::CopyFrom(source, map);
    const auto& from = static_cast<const ParticleSystem&>(source);
    main = from.main;
    emission = from.emission;
}

}  // namespace VornEngine
