/*
 * Runs layers that each have their own states, clock and event cursor but share one set of
 * parameters. Update steps the layers in order: the clock advances, the events it passed are sent,
 * the clip's pose is written, and the first transition that holds starts its destination. Later
 * layers write over earlier ones where both drive the same property. Sending an event runs
 * receivers that may play, disable or destroy this component, so states are looked up again
 * afterwards and the step is cut short when its ground has changed.
 */
#include "engine/AnimationController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/Log.h"
#include "engine/MessageReceiver.h"
#include "engine/Time.h"

namespace VornEngine {
namespace {

// Getters return it by reference for a bad layer index, so it has to outlive the call.
const std::string kNone;

}  // namespace

AnimationController::AnimationController() {
    AddLayer(kBaseLayer);
}

int AnimationController::AddLayer(std::string name) {
    layers_.emplace_back().name = std::move(name);
    return layerCount() - 1;
}

const std::string& AnimationController::GetLayerName(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<size_t>(layer)].name : kNone;
}

bool AnimationController::AddState(AnimationState state, int layer) {
    if (layer < 0 || layer >= layerCount()) {
        Log::Error("AnimationController: no layer " + std::to_string(layer));
        return false;
    }
    State s{std::move(state.name),   state.length,          false,
            std::move(state.events), std::move(state.clip), std::move(state.transitions)};
    // A clip overrides the state's own length and loop flag, and its events join the state's.
    // These are copies: a later change of them in the clip does not reach the state until it is
    // added again.
    if (s.clip) {
        s.length = s.clip->length();
        s.loop = s.clip->loop;
        s.events.insert(s.events.end(), s.clip->events.begin(), s.clip->events.end());
    }
    // Written as a negated comparison so that NaN also becomes 0.
    if (!(s.length > 0) || !std::isfinite(s.length)) s.length = 0;
    // Start searches this list by halves and FireEvents walks it with a cursor, so it must be in
    // time order. The stable sort keeps events of equal time as they were listed, the state's own
    // before the clip's.
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    auto& states = layers_[static_cast<size_t>(layer)].states;
    for (auto& existing : states)
        if (existing.name == s.name) {
            // Transitions refer to states by name, so those leading here now reach the new state.
            // The old state's outgoing transitions are lost with it.
            existing = std::move(s);
            return true;
        }
    states.push_back(std::move(s));
    return true;
}

bool AnimationController::HasState(const std::string& name) const {
    for (auto& layer : layers_)
        if (FindIn(layer, name)) return true;
    return false;
}

bool AnimationController::AddTransition(const std::string& from, AnimatorTransition transition, int layer) {
    if (layer < 0 || layer >= layerCount()) {
        Log::Error("AnimationController: no layer " + std::to_string(layer));
        return false;
    }
    Layer& l = layers_[static_cast<size_t>(layer)];
    // Both ends must be on the same layer, since StepLayer looks for the destination only there.
    // They are checked before anything changes.
    for (const std::string* name : std::initializer_list<const std::string*>{&from, &transition.destination})
        if (!FindIn(l, *name)) {
            Log::Error("AnimationController: no state named '" + *name + "' on layer " +
                       std::to_string(layer));
            return false;
        }
    // AddState keeps names unique within a layer, so at most one state matches and the transition
    // is moved from once.
    for (auto& s : l.states)
        if (s.name == from) s.transitions.push_back(std::move(transition));
    return true;
}

const AnimationController::State* AnimationController::FindIn(const Layer& layer, const std::string& name) {
    for (auto& s : layer.states)
        if (s.name == name) return &s;
    return nullptr;
}

// ---- parameters ------------------------------------------------------------------------------

void AnimationController::AddParameter(std::string name, AnimatorParameterType type) {
    Parameter fresh;
    fresh.name = std::move(name);
    fresh.type = type;
    for (auto& p : parameters_)
        if (p.name == fresh.name) {
            // Adding a parameter again resets its value and may change its type.
            p = std::move(fresh);
            return;
        }
    parameters_.push_back(std::move(fresh));
}

bool AnimationController::HasParameter(const std::string& name) const {
    return FindParameter(name) != nullptr;
}

const AnimationController::Parameter* AnimationController::FindParameter(const std::string& name) const {
    for (auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

AnimationController::Parameter* AnimationController::FindParameter(const std::string& name,
                                                                   AnimatorParameterType type, bool warn) {
    // A parameter of another type counts as missing: SetInteger on a Float parameter warns and
    // changes nothing.
    for (auto& p : parameters_)
        if (p.name == name && p.type == type) return &p;
    if (warn)
        Log::Warning(std::string("AnimationController: no ") + NameOf(kAnimatorParameterTypeNames, type) +
                     " parameter named '" + name + "'");
    return nullptr;
}

void AnimationController::SetTrigger(const std::string& name) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Trigger, true)) p->b = true;
}

void AnimationController::ResetTrigger(const std::string& name) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Trigger, true)) p->b = false;
}

void AnimationController::SetInteger(const std::string& name, int32_t value) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Int, true)) p->i = value;
}

void AnimationController::SetFloat(const std::string& name, float value) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Float, true)) p->f = value;
}

void AnimationController::SetBool(const std::string& name, bool value) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Bool, true)) p->b = value;
}

int32_t AnimationController::GetInteger(const std::string& name) const {
    const Parameter* p = FindParameter(name);
    return p && p->type == AnimatorParameterType::Int ? p->i : 0;
}

float AnimationController::GetFloat(const std::string& name) const {
    const Parameter* p = FindParameter(name);
    return p && p->type == AnimatorParameterType::Float ? p->f : 0;
}

bool AnimationController::GetBool(const std::string& name) const {
    const Parameter* p = FindParameter(name);
    // A trigger uses the same flag as a bool, so a pending one can be read here without being
    // consumed.
    return p && (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) && p->b;
}

bool AnimationController::Holds(const AnimatorCondition& c) const {
    const Parameter* p = FindParameter(c.parameter);
    // An unknown parameter fails the condition in every mode, IfNot and NotEqual included. The
    // `flag` and `number` tests do the same for a mode that does not suit the parameter's type.
    if (!p) return false;
    bool flag = p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger;
    bool number = p->type == AnimatorParameterType::Int || p->type == AnimatorParameterType::Float;
    // A double holds any int32_t exactly; a float would turn 16777217 into 16777216 and make
    // unequal values compare equal.
    double v = p->type == AnimatorParameterType::Int ? static_cast<double>(p->i) : static_cast<double>(p->f);
    double t = c.threshold;
    switch (c.mode) {
        case AnimatorConditionMode::If:
            return flag && p->b;
        case AnimatorConditionMode::IfNot:
            return flag && !p->b;
        case AnimatorConditionMode::Greater:
            return number && v > t;
        case AnimatorConditionMode::Less:
            return number && v < t;
        case AnimatorConditionMode::Equals:
            return number && v == t;
        case AnimatorConditionMode::NotEqual:
            return number && v != t;
    }
    return false;
}

// ---- playing ---------------------------------------------------------------------------------

bool AnimationController::Play(const std::string& stateName) {
    return Play(stateName, -1, 0);
}

bool AnimationController::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (layer < -1 || layer >= layerCount()) {
        Log::Error("AnimationController: no layer " + std::to_string(layer));
        return false;
    }
    size_t index = layer < 0 ? 0 : static_cast<size_t>(layer);
    const State* state = nullptr;
    // With layer -1 the first layer that has the state wins. A match on layer 1 leaves the loop
    // with index 2, which is why it is stepped back below; a given layer is searched alone and
    // breaks out before the increment.
    for (; index < layers_.size() && !state; ++index) {
        state = FindIn(layers_[index], stateName);
        if (layer >= 0) break;
    }
    if (!state) {
        Log::Error("AnimationController: no state named '" + stateName + "'");
        return false;
    }
    if (layer < 0)
        --index;  // the loop stepped past the layer it found
    else
        index = static_cast<size_t>(layer);
    // A loop keeps the fractional part and other states clamp. At length 4, a normalized time of
    // 2.25 starts a loop at 1 second and a non-looping state at its end, 4; -0.25 starts them at 3
    // and 0. NaN starts both at 0.
    double fraction = 0;
    if (state->loop)
        fraction = std::isfinite(normalizedTime) ? normalizedTime - std::floor(normalizedTime) : 0;
    else if (!std::isnan(normalizedTime))
        fraction = std::clamp(static_cast<double>(normalizedTime), 0.0, 1.0);
    Start(index, *state, fraction * state->length);
    return true;
}

void AnimationController::Start(size_t index, const State& state, double time) {
    Layer& layer = layers_[index];
    layer.current = state.name;
    layer.time = time;
    // StepLayer does not advance the clock in this frame, so a state is shown at its start time
    // before it moves.
    layer.playFrame = Time::frameCount();
    // Events before the start time are skipped, and one exactly at it is still due: with events at
    // 0, 0.5 and 1, a start at 0.5 sets the cursor to 1. Nothing is sent here; FireEvents does
    // that.
    layer.nextEvent =
        static_cast<size_t>(std::lower_bound(state.events.begin(), state.events.end(), time,
                                             [](const AnimationEvent& e, double t) { return e.time < t; }) -
                            state.events.begin());
    layer.playing = true;
    // Lets FireEvents notice a new start even of the same state, which comparing names would miss.
    ++layer.plays;
}

const std::string& AnimationController::currentState(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<size_t>(layer)].current : kNone;
}

double AnimationController::stateTime(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<size_t>(layer)].time : 0;
}

double AnimationController::normalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    const Layer& l = layers_[static_cast<size_t>(layer)];
    const State* s = FindIn(l, l.current);
    if (!s) return 0;
    // A state without length counts as finished, which also avoids a division by zero.
    return s->length > 0 ? l.time / s->length : 1;
}

bool AnimationController::isPlaying(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].playing;
}

bool AnimationController::FireEvents(size_t index) {
    // Sends the events that are due, in order. True means the layer can go on with its step; false
    // means a receiver took over and the caller must drop what it had planned.
    uint64_t play = layers_[index].plays;
    for (;;) {
        // Layer and state are fetched anew each round, because a receiver may have added or
        // replaced states and left earlier pointers invalid.
        Layer& layer = layers_[index];
        const State* state = FindIn(layer, layer.current);
        if (!state || layer.nextEvent >= state->events.size() ||
            state->events[layer.nextEvent].time > layer.time)
            return true;
        // The event is copied and the cursor moved before the send: the receiver may replace the
        // state that owns the event, and a nested run must not send it twice.
        AnimationEvent fired = state->events[layer.nextEvent++];
        if (MessageReceiver::SendTo(sceneObject(), fired.function, fired.argument) == 0)
            Log::Error("AnimationController: no receiver for animation event " + fired.function);
        // The event may have destroyed or disabled this component, or played on this layer.
        if (IsDestroyed() || !activeAndEnabled()) return false;
        if (layers_[index].plays != play || !layers_[index].playing) return false;
    }
}

bool AnimationController::StepLayer(size_t index) {
    // Decides what an interrupted step means for Update: a state started by a receiver ends only
    // this layer's step, while a destroyed or disabled component ends the whole update.
    auto alive = [this] { return !IsDestroyed() && activeAndEnabled(); };
    {
        Layer& layer = layers_[index];
        const State* state = FindIn(layer, layer.current);
        if (!state) {
            layer.playing = false;
            return true;
        }
        if (layer.playing && Time::frameCount() != layer.playFrame) {
            double length = state->length;
            double time = layer.time + static_cast<double>(Time::deltaTime());
            // Wrapping sends events twice, around the seam. At length 2 and time 1.9, a delta of
            // 0.3 first sends those up to 2, then sets the time to 0.2 with the cursor at 0, and
            // the call below sends those up to 0.2. A delta of 5 lands on 0.9 without replaying
            // the passes between.
            if (time >= length && state->loop && length > 0) {
                // The rest of this pass, then the next one from its start (one wrap a frame).
                layer.time = length;
                if (!FireEvents(index)) return alive();
                layers_[index].time = std::fmod(time, length);
                layers_[index].nextEvent = 0;
            } else {
                // The time stops at the length, so an event placed later than that is not reached.
                layer.time = std::min(time, length);
            }
        }
    }
    // Runs even when the clock stood still, which is how events at the start time go out in the
    // frame of Play.
    if (!FireEvents(index)) return alive();
    Layer& layer = layers_[index];
    const State* state = FindIn(layer, layer.current);
    if (!state) return true;
    // Cleared only after the events at the end are sent, since FireEvents stops once the layer is
    // not playing. The state stays current, so later frames still write its last pose and test its
    // transitions.
    if (!state->loop && layer.time >= state->length) layer.playing = false;
    if (state->clip) state->clip->SampleAnimation(sceneObject(), static_cast<float>(layer.time));

    // The time wraps with the loop, so this is progress within the current pass and not a count of
    // passes.
    double normalized = state->length > 0 ? layer.time / state->length : 1;
    for (const AnimatorTransition& t : state->transitions) {
        if (t.hasExitTime && normalized < t.exitTime) continue;
        // An empty condition list holds, so such a transition depends on its exit time alone, or
        // is taken at once without one.
        if (!std::all_of(t.conditions.begin(), t.conditions.end(), [this](auto& c) { return Holds(c); }))
            continue;
        // Only the transition taken consumes its triggers. They are cleared before the new state's
        // events go out, so a receiver can set them again; layers stepped later in this update
        // find them spent.
        for (const AnimatorCondition& c : t.conditions)
            if (Parameter* p = FindParameter(c.parameter, AnimatorParameterType::Trigger, false))
                p->b = false;
        const State* next = FindIn(layer, t.destination);
        // Transitions handed over inside AddState are not checked there, so the destination may be
        // absent; the layer then stays in its state.
        if (!next) return true;
        Start(index, *next, 0);
        if (!FireEvents(index)) return alive();
        Layer& now = layers_[index];
        // Writes the new state's first pose in the same frame, over the one sampled above.
        // Properties its clip does not drive keep the old clip's values.
        if (const State* s = FindIn(now, now.current); s && s->clip)
            s->clip->SampleAnimation(sceneObject(), static_cast<float>(now.time));
        return true;
    }
    return true;
}

void AnimationController::Update() {
    // The size is read each round, so a layer added by a receiver is stepped too.
    for (size_t i = 0; i < layers_.size(); ++i)
        if (!StepLayer(i)) return;
}

}  // namespace VornEngine
