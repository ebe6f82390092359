#pragma once
// A particle system simulated by the game clock. Headless: particles are counted, aged and
// coloured but never drawn (ParticleRenderer keeps the render settings).
//
// States: stopped, playing, paused. While playing, `time` runs from 0 to main.duration; the
// system emits emission.rateOverTime particles a second (a fraction carried to the next frame),
// each taking main.startColor, main.startLifetime and main.startSize as they are at its
// emission, up to main.maxParticles alive. Each frame ages the living particles first and drops
// those whose lifetime is over, then emits. A looping system wraps its time and emits on; any
// other stops emitting at the end of its duration and stops once its last particle has died.
// Play resumes a paused system and starts a stopped one from time 0; playing already, it does
// nothing. Stop stops emitting at once (time back to 0); the particles left live out their
// lifetime unless Stop(true) clears them. With main.playOnAwake, the system plays when enabled.
// Settings that are negative or not finite numbers count as 0. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/CloneMap.h"
#include "engine/Color.h"
#include "engine/Component.h"

namespace VornEngine {

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5;  // seconds
        bool loop = true;
        Color startColor;
        float startLifetime = 5;  // seconds
        float startSpeed = 5;
        float startSize = 1;
        int32_t maxParticles = 1000;
        bool playOnAwake = true;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;  // particles a second
    };
    struct Particle {
        Color startColor;
        float startLifetime = 0;
        float remainingLifetime = 0;
        float startSize = 0;
    };

    MainModule main;
    EmissionModule emission;

    void Play();
    void Pause();
    void Stop(bool clear = false);
    // Removes the living particles.
    void Clear();
    // Emits `count` particles at once (within maxParticles), whatever the state.
    void Emit(int32_t count);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    // Still playing, paused, or with particles alive.
    bool IsAlive() const { return state_ != State::Stopped || !particles_.empty(); }
    float time() const { return static_cast<float>(time_); }
    int32_t particleCount() const { return static_cast<int32_t>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

protected:
    void OnEnable() override;
    void Update() override;
    // The settings are copied; the copy starts stopped, without particles.
    void CopyFrom(const Component& source, const CloneMap& map) override;

private:
    enum class State { Stopped, Playing, Paused };
    void Age(double dt);
    void EmitFor(double seconds);
    void Add(int64_t count);

    State state_ = State::Stopped;
    bool emitting_ = false;
    double time_ = 0;
    double emitCarry_ = 0;  // the fraction of a particle owed from earlier frames
    std::vector<Particle> particles_;
};

}  // namespace VornEngine
