#pragma once
// The animation state of the skeletal stand-in: tracks, each playing one named animation once or
// looping. Each track entry raises Start on the first Update after it was set, Complete when its
// animation reaches its end and EventFired for each event of its animation; the state raises
// Complete for every entry too. Nothing is keyed: the player and the tests drive the ends and
// events with CompleteTrack and FireEvent. Subscribers run in the engine's isolation (one that
// throws is logged). Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Event.h"

namespace VornEngine {

// An event of an animation as a track entry reports it.
struct SkeletonEvent {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float time = 0;  // seconds into the animation
};

class SkeletonTrack : public std::enable_shared_from_this<SkeletonTrack> {
public:
    int trackIndex = 0;
    std::string animationName;
    bool loop = false;
    int completions = 0;
    bool started = false;

    Event<SkeletonTrack&> Start;
    Event<SkeletonTrack&> Complete;
    Event<SkeletonTrack&, const SkeletonEvent&> EventFired;
};

// The two kinds of callback that scripts give a track entry (a Lua function converts to them).
using SkeletonTrackDelegate = std::function<void(std::shared_ptr<SkeletonTrack>)>;
using SkeletonTrackEventDelegate =
    std::function<void(std::shared_ptr<SkeletonTrack>, std::shared_ptr<SkeletonEvent>)>;

class SkeletonTrackState {
public:
    Event<SkeletonTrack&> Complete;

    // Replaces what plays on `track`.
    std::shared_ptr<SkeletonTrack> SetAnimation(int track, std::string animationName, bool loop) {
        auto entry = std::make_shared<SkeletonTrack>();
        entry->trackIndex = track;
        entry->animationName = std::move(animationName);
        entry->loop = loop;
        tracks_[track] = entry;
        ++setCount_;
        return entry;
    }
    // What plays on `track`, or nullptr.
    SkeletonTrack* GetCurrent(int track) const { return GetCurrentShared(track).get(); }
    std::shared_ptr<SkeletonTrack> GetCurrentShared(int track) const {
        auto it = tracks_.find(track);
        return it == tracks_.end() ? nullptr : it->second;
    }
    // Raises Start of the entries set since the last Update.
    void Update() {
        bool waiting = false;
        for (auto& [index, entry] : tracks_) waiting = waiting || !entry->started;
        if (!waiting) return;
        auto tracks = tracks_;  // a subscriber may set a track
        for (auto& [index, entry] : tracks) {
            if (entry->started) continue;
            entry->started = true;
            entry->Start.Raise(*entry);
        }
    }
    // The animation on `track` reached its end: raises the entry's Complete, then the state's.
    void CompleteTrack(int track) {
        std::shared_ptr<SkeletonTrack> entry = GetCurrentShared(track);  // a subscriber may replace it
        if (!entry) return;
        ++entry->completions;
        entry->Complete.Raise(*entry);
        Complete.Raise(*entry);
    }
    // An event of the animation on `track` came: raises the entry's EventFired.
    void FireEvent(int track, const SkeletonEvent& e) {
        std::shared_ptr<SkeletonTrack> entry = GetCurrentShared(track);
        if (entry) entry->EventFired.Raise(*entry, e);
    }
    int setCount() const { return setCount_; }

private:
    std::map<int, std::shared_ptr<SkeletonTrack>> tracks_;
    int setCount_ = 0;
};

}  // namespace VornEngine
