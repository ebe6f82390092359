#pragma once
// The model of a video player: how many frames the prepared clip has and which one is shown.
// A clip is prepared once its frame count is known; while playing, the shown frame follows the
// game time at the clip's frame rate and stops on the last frame. Its events pass the player.
#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Event.h"

namespace VornEngine {

class VideoPlayer : public Component {
public:
    using EventHandler = std::function<void(VideoPlayer*)>;
    Event<VideoPlayer*> prepareCompleted;  // Prepare made the clip ready
    Event<VideoPlayer*> started;           // Play of a prepared clip
    Event<VideoPlayer*> loopPointReached;  // the last frame is shown

    int64_t frame = -1;       // the frame shown; -1 before the first
    uint64_t frameCount = 0;  // 0 until the clip is prepared
    double frameRate = 30;
    bool isPlaying = false;

    bool isPrepared() const { return frameCount > 0; }
    void Prepare(uint64_t frames, double fps) {
        frameCount = frames;
        frameRate = fps;
        if (isPrepared()) prepareCompleted.Raise(this);
    }
    void Play() {
        isPlaying = true;
        playTime_ = 0;
        if (isPrepared()) started.Raise(this);
    }
    void Stop() {
        isPlaying = false;
        frame = -1;
    }

protected:
    void Update() override;

private:
    double playTime_ = 0;
};

}  // namespace VornEngine
