#pragma once
// Plays a playable sequence asset under game time. Play starts (or resumes) it; from the next
// frame on, each Update while the component is enabled advances its time by the frame time.
// When the time reaches the asset's duration, the director stops: its time goes back to 0 and
// `stopped` is raised. Stop does the same at once; Pause holds the time. Without an asset,
// Play is logged and does nothing. `stopped` subscribers run isolated (one that throws is
// logged) and may play again. A sequence here is its name and duration only: no tracks are
// evaluated and nothing is animated by it. Main thread only.
#include <cstdint>

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Event.h"
#include "engine/PlayableAsset.h"

namespace VornEngine::Playables {

enum class DirectorState : uint8_t { Stopped, Playing, Paused };
inline constexpr EnumName<DirectorState> kDirectorStateNames[] = {
    {DirectorState::Stopped, "Stopped"},
    {DirectorState::Playing, "Playing"},
    {DirectorState::Paused, "Paused"},
};

class PlayableDirector : public Component {
public:
    Handle<PlayableAsset> playableAsset;
    Event<PlayableDirector*> stopped;

    void Play();
    // Plays `asset` from its start, replacing the one it had.
    void Play(PlayableAsset* asset);
    void Pause();
    // Back to time 0; raises `stopped` when it was playing or paused.
    void Stop();

    DirectorState state() const { return state_; }
    double time() const { return time_; }
    // Held within 0 and the duration; a value that is not a number is 0.
    void SetTime(double time);
    // The asset's duration; 0 without one.
    double duration() const;

protected:
    void Update() override;
    void OnDestroy() override { stopped.Clear(); }

private:
    DirectorState state_ = DirectorState::Stopped;
    double time_ = 0;
    int64_t playFrame_ = -1;  // the frame of the Play, in which the time stays put
};

}  // namespace VornEngine::Playables
