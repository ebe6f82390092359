#pragma once
// An animation controller: layers of named states, parameters, and transitions between states
// on conditions over the parameters.
//
// - A state plays for its length in game seconds: Play starts it (from a normalized time); from
//   the next frame on, each Update (while the component is enabled) advances its time by the
//   frame time, up to its length, or round to its start when it loops. A state with a clip takes
//   the clip's length, loop and events as they are when the state is added, and each Update
//   writes the clip's pose at the state's time to this object and the objects below it.
// - Update fires each event once per pass, in time order, in the first frame in which the
//   state's time has reached the event's (an event at the start time in the frame of the Play,
//   or the first Update after it). An event calls its method with its text on the components of
//   this object that offer it (MessageReceiver); a method that nobody offers is logged as an
//   error. An event that plays a state on its layer, or disables or destroys the controller, ends
//   that layer's walk for the frame.
// - After its events, each layer takes at most one transition per Update: the first of the
//   current state's transitions whose exit time (when it has one) is reached and whose
//   conditions all hold. The destination starts at once from its beginning (no blending), and
//   the triggers its conditions read are reset. A finished state still takes its transitions.
// - Layers run in order; a later layer's pose overrides an earlier one's. Layer 0 exists from
//   the start. Disabled, the controller does nothing: time, events and pose freeze.
// - A parameter that does not exist, or is of another type, is logged as a warning when set and
//   reads as 0 or false.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Component.h"
#include "engine/EnumNames.h"

namespace VornEngine {

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };
inline constexpr EnumName<AnimatorParameterType> kAnimatorParameterTypeNames[] = {
    {AnimatorParameterType::Float, "Float"},
    {AnimatorParameterType::Int, "Int"},
    {AnimatorParameterType::Bool, "Bool"},
    {AnimatorParameterType::Trigger, "Trigger"},
};

// If and IfNot test a bool or a trigger; Greater and Less an int or a float against the
// threshold; Equals and NotEqual an int (or a float) against it.
enum class AnimatorConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };
inline constexpr EnumName<AnimatorConditionMode> kAnimatorConditionModeNames[] = {
    {AnimatorConditionMode::If, "If"},           {AnimatorConditionMode::IfNot, "IfNot"},
    {AnimatorConditionMode::Greater, "Greater"}, {AnimatorConditionMode::Less, "Less"},
    {AnimatorConditionMode::Equals, "Equals"},   {AnimatorConditionMode::NotEqual, "NotEqual"},
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string destination;                    // a state of the same layer
    std::vector<AnimatorCondition> conditions;  // all must hold; none: only the exit time counts
    bool hasExitTime = false;
    float exitTime = 1;  // normalized time of the source state from which it may be taken
};

struct AnimationState {
    AnimationState() = default;
    AnimationState(std::string stateName, float stateLength, std::vector<AnimationEvent> stateEvents = {})
        : name(std::move(stateName)), length(stateLength), events(std::move(stateEvents)) {}

    std::string name;
    float length = 0;  // seconds; events after it never fire. A clip's length replaces it.
    std::vector<AnimationEvent> events;
    std::shared_ptr<const AnimationClip> clip;  // optional
    std::vector<AnimatorTransition> transitions;
};

class AnimationController : public Component {
public:
    static constexpr const char* kBaseLayer = "Base Layer";

    AnimationController();

    // A new layer after the others; its index.
    int AddLayer(std::string name);
    int layerCount() const { return static_cast<int>(layers_.size()); }
    // "" for an index out of range.
    const std::string& GetLayerName(int layer) const;

    // Adds or replaces the state of that name on the layer. A length that is negative or not a
    // number is 0. An unknown layer is logged; false then.
    bool AddState(AnimationState state, int layer = 0);
    bool HasState(const std::string& name) const;
    // Adds a transition to the state `from` of the layer; false (logged) when there is none.
    bool AddTransition(const std::string& from, AnimatorTransition transition, int layer = 0);

    // Adds or replaces the parameter of that name, at 0 or false.
    void AddParameter(std::string name, AnimatorParameterType type);
    bool HasParameter(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetInteger(const std::string& name, int32_t value);
    void SetFloat(const std::string& name, float value);
    void SetBool(const std::string& name, bool value);
    int32_t GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    // A bool's value, or whether a trigger is set.
    bool GetBool(const std::string& name) const;

    // Starts `stateName` at time 0 on the first layer that has it, replacing the state that
    // played there. An unknown name is logged and changes nothing; false then.
    bool Play(const std::string& stateName);
    // Starts `stateName` on `layer` (-1: the first layer that has it) from `normalizedTime`
    // (a fraction of its length; wrapped round for a looping state, otherwise held within 0 and
    // 1; not a number: 0). Events before the start time do not fire. An unknown layer or state
    // is logged; false then.
    bool Play(const std::string& stateName, int layer, float normalizedTime);

    // The state that plays or last played on the layer ("" before any), its time, its time as a
    // fraction of its length, and whether it still plays; layer 0 without an argument.
    const std::string& currentState(int layer = 0) const;
    double stateTime(int layer = 0) const;
    double normalizedTime(int layer = 0) const;
    bool isPlaying(int layer = 0) const;

protected:
    void Update() override;

private:
    struct State {
        std::string name;
        float length = 0;
        bool loop = false;
        std::vector<AnimationEvent> events;  // sorted by time
        std::shared_ptr<const AnimationClip> clip;
        std::vector<AnimatorTransition> transitions;
    };
    struct Layer {
        std::string name;
        std::vector<State> states;
        std::string current;
        double time = 0;
        bool playing = false;
        int64_t playFrame = 0;  // the frame of the Play, in which the time stays put
        size_t nextEvent = 0;   // of the current state's events
        uint64_t plays = 0;     // counts plays, so that an event that plays again ends the walk
    };
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float f = 0;
        int32_t i = 0;
        bool b = false;  // a bool, or a trigger that is set
    };

    static const State* FindIn(const Layer& layer, const std::string& name);
    Parameter* FindParameter(const std::string& name, AnimatorParameterType type, bool warn);
    const Parameter* FindParameter(const std::string& name) const;
    void Start(size_t layer, const State& state, double time);
    // The layer's events up to its time; false when the walk must end for this frame.
    bool FireEvents(size_t layer);
    // Walks the layer for this frame; false when this component went away or was disabled.
    bool StepLayer(size_t layer);
    bool Holds(const AnimatorCondition& condition) const;

    std::vector<Layer> layers_;
    std::vector<Parameter> parameters_;
};

}  // namespace VornEngine
