#pragma once
// Plays a clip by the game clock. Headless: no sound is produced; what a script can see is kept
// exactly: the clip, volume, loop, mute, the play state and the play position.
//
// States: stopped (time 0), playing, paused. Play starts from the beginning when the source is
// already playing, else from `time` (where Pause left it, or where the script put it); without
// a clip it does nothing. While playing, `time` advances by each frame's game time, except while
// AudioListener::pause() holds; at the clip's end a looping source wraps to the start and any
// other stops (time back to 0). Pause keeps the position, UnPause resumes a paused source, Stop
// returns to the start. A new clip stops the source. With playOnAwake, the source plays when it
// is enabled; it stops when disabled. Main thread only.
#include <memory>

#include "engine/AudioClip.h"
#include "engine/CloneMap.h"
#include "engine/Component.h"

namespace VornEngine {

class AudioSource : public Component {
public:
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    // Clamped to 0 to 1; a value that is not a number is ignored.
    void SetVolume(float volume);

    bool isPlaying() const { return state_ == State::Playing; }
    // Seconds from the clip's start.
    float time() const { return static_cast<float>(time_); }
    // Clamped to the clip (0 without one); a value that is not a number is ignored.
    void SetTime(float seconds);

    void Play();
    void Pause();
    void UnPause();
    void Stop();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // The clip and settings are copied; the copy starts stopped.
    void CopyFrom(const Component& source, const CloneMap& map) override;

private:
    enum class State { Stopped, Playing, Paused };
    double length() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    State state_ = State::Stopped;
    double time_ = 0;
};

}  // namespace VornEngine
