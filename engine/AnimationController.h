#pragma once
// An animation controller: named states, each a length in game seconds with animation events
// at given times. Play starts a state from its beginning; from the next frame on, each Update
// (while the component is enabled) advances the state's time by the frame time, up to its
// length, so that the state plays for its length in game time. Update fires each event once, in
// time order, in the first frame in which the state's time has reached the event's (an event at
// 0 in the frame of the Play, or the first Update after it), and the state stops at its end. An event calls
// its method with its text on the components of this object that offer it (MessageReceiver); a method that
// nobody offers is logged as an error. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace VornEngine {

struct AnimationEvent {
    float time = 0;        // seconds from the start of the state
    std::string function;  // the method called
    std::string argument;  // its text
};

struct AnimationState {
    std::string name;
    float length = 0;  // seconds; events after it never fire
    std::vector<AnimationEvent> events;
};

class AnimationController : public Component {
public:
    // Adds or replaces the state of that name. A length that is negative or not a number is 0.
    void AddState(AnimationState state);
    bool HasState(const std::string& name) const;

    // Starts `stateName` at time 0, replacing the state that played. An unknown name is logged
    // and changes nothing; false then.
    bool Play(const std::string& stateName);

    // The state that plays or last played ("" before any), its time, and whether it still plays.
    const std::string& currentState() const { return current_; }
    double stateTime() const { return time_; }
    bool isPlaying() const { return playing_; }

protected:
    void Update() override;

private:
    const AnimationState* Find(const std::string& name) const;

    std::vector<AnimationState> states_;
    std::string current_;
    double time_ = 0;
    bool playing_ = false;
    int64_t playFrame_ = 0;  // the frame of the Play, in which the time stays 0
    size_t nextEvent_ = 0;   // of the current state's events, sorted by time
    uint64_t plays_ = 0;     // counts Play calls, so that an event that plays again ends the walk
};

}  // namespace VornEngine
