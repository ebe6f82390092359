#pragma once
// The stand-in for the skeletal-animation runtime: an animation state with tracks, each
// playing one named animation once or looping, and a completion event raised when a track's
// animation reaches its end. Nothing is drawn; the player and the tests drive the ends with
// CompleteTrack.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"

namespace VornEngine {

struct SkeletonTrack {
    int trackIndex = 0;
    std::string animationName;
    bool loop = false;
    int completions = 0;
};

class SkeletonTrackState {
public:
    Event<SkeletonTrack&> Complete;

    // Replaces what plays on `track`.
    SkeletonTrack& SetAnimation(int track, std::string animationName, bool loop) {
        auto entry = std::make_shared<SkeletonTrack>();
        entry->trackIndex = track;
        entry->animationName = std::move(animationName);
        entry->loop = loop;
        tracks_[track] = entry;
        ++setCount_;
        return *entry;
    }
    // What plays on `track`, or nullptr.
    SkeletonTrack* GetCurrent(int track) const {
        auto it = tracks_.find(track);
        return it == tracks_.end() ? nullptr : it->second.get();
    }
    // The animation on `track` reached its end: raises Complete.
    void CompleteTrack(int track) {
        auto it = tracks_.find(track);
        if (it == tracks_.end()) return;
        std::shared_ptr<SkeletonTrack> entry = it->second;  // a subscriber may replace the track
        ++entry->completions;
        Complete.Raise(*entry);
    }
    int setCount() const { return setCount_; }

private:
    std::map<int, std::shared_ptr<SkeletonTrack>> tracks_;
    int setCount_ = 0;
};

class Material;

class SkeletonPlayer : public Component {
public:
    std::string skeletonDataName;
    // The materials of the first atlas of the skeleton's data, in order.
    std::vector<std::shared_ptr<Material>> atlasMaterials;
    // Materials drawn in place of the atlas's own: original -> replacement.
    std::map<std::shared_ptr<Material>, std::shared_ptr<Material>> customMaterialOverride;
    SkeletonTrackState& animationState() { return state_; }

private:
    SkeletonTrackState state_;
};

}  // namespace VornEngine
