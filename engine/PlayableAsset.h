#pragma once
// A playable sequence asset: a name and a duration in seconds, which a PlayableDirector plays.
// It comes from a bundle (owned by the bundle, like every asset) or from scene data through
// Create, which keeps it until it is destroyed or the engine shuts down. Main thread only.
#include <string>

#include "engine/Asset.h"

namespace VornEngine::Playables {

class PlayableAsset : public Asset {
public:
    // A duration that is negative or not finite is 0.
    PlayableAsset(std::string name, double duration);

    // A scene's asset, kept by the engine; destroyed ones are freed by the next Create.
    static PlayableAsset* Create(std::string name, double duration);

    double duration() const { return duration_; }

private:
    double duration_;
};

}  // namespace VornEngine::Playables
