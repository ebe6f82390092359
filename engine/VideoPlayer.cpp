#include "engine/VideoPlayer.h"

#include <cmath>

#include "engine/Time.h"

namespace VornEngine {

void VideoPlayer::Update() {
    if (!isPlaying || !isPrepared() || !(frameRate > 0)) return;
    playTime_ += Time::deltaTime();
    double shown = std::floor(playTime_ * frameRate);
    double last = static_cast<double>(frameCount - 1);
    int64_t before = frame;
    frame = static_cast<int64_t>(shown < last ? shown : last);
    if (frame != before && shown >= last) loopPointReached.Raise(this);
}

}  // namespace VornEngine
