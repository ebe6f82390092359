// Animation as the scripts see it: key frames (values), curves and clips (shared objects), the
// animation controller as "VornEngine.Animator", playable sequence assets and their director.
#include <charconv>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/AnimationController.h"
#include "engine/AnimationCurve.h"
#include "engine/EngineCallback.h"
#include "engine/Keyframe.h"
#include "engine/PlayableAsset.h"
#include "engine/PlayableDirector.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"

namespace VornEngine::Lua {

template <>
struct IsValueType<Keyframe> : std::true_type {};

// {time = t, functionName = "f", stringParameter = "s"}
template <>
struct Stack<AnimationEvent> {
    static void Push(lua_State* L, const AnimationEvent& e) {
        CheckStack(L, 3);
        lua_createtable(L, 0, 3);
        lua_pushnumber(L, e.time);
        lua_setfield(L, -2, "time");
        lua_pushlstring(L, e.function.data(), e.function.size());
        lua_setfield(L, -2, "functionName");
        lua_pushlstring(L, e.argument.data(), e.argument.size());
        lua_setfield(L, -2, "stringParameter");
    }
    static AnimationEvent Get(lua_State* L, int i) {
        LuaTable t = Stack<LuaTable>::Get(L, i);
        if (!t) throw ArgError(L, i, "table");
        AnimationEvent e;
        e.time = t.Get<std::optional<float>>("time").value_or(0);
        e.function = t.Get<std::string>("functionName");
        e.argument = t.Get<std::optional<std::string>>("stringParameter").value_or("");
        return e;
    }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TTABLE; }
};

// {mode = host.VornEngine.AnimatorConditionMode.Greater, parameter = "p", threshold = 1}
template <>
struct Stack<AnimatorCondition> {
    static AnimatorCondition Get(lua_State* L, int i) {
        LuaTable t = Stack<LuaTable>::Get(L, i);
        if (!t) throw ArgError(L, i, "table");
        AnimatorCondition c;
        c.mode = t.Get<std::optional<AnimatorConditionMode>>("mode").value_or(AnimatorConditionMode::If);
        if (static_cast<size_t>(c.mode) >= std::size(kAnimatorConditionModeNames))
            throw ArgError(i, "unknown condition mode");
        c.parameter = t.Get<std::string>("parameter");
        c.threshold = t.Get<std::optional<float>>("threshold").value_or(0);
        return c;
    }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TTABLE; }
};

namespace {

std::string KeyframeText(const Keyframe& k) {
    std::string out = "Keyframe(";
    for (float v : {k.time, k.value, k.inTangent, k.outTangent}) {
        if (out.size() > 9) out += ", ";
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, ec == std::errc{} ? end : buf);
    }
    return out + ")";
}

AnimatedProperty PropertyNamed(const std::string& name) {
    for (const auto& entry : kAnimatedPropertyNames)
        if (name == entry.name) return entry.value;
    throw std::invalid_argument("no animated property '" + name +
                                "' (localPosition.x/y/z, localScale.x/y/z, color.r/g/b/a)");
}

void BindCurves(lua_State* L) {
    using Opt = std::optional<float>;
    ValueClass<Keyframe>(L, "VornEngine.Keyframe", KeyframeText)
        .function("New",
                  [](Opt time, Opt value, Opt in, Opt out) {
                      return Keyframe(time.value_or(0), value.value_or(0), in.value_or(0), out.value_or(0));
                  })
        .field("time", &Keyframe::time)
        .field("value", &Keyframe::value)
        .field("inTangent", &Keyframe::inTangent)
        .field("outTangent", &Keyframe::outTangent);

    Class<AnimationCurve>(L, "VornEngine.AnimationCurve")
        .function("New",
                  [](std::optional<std::vector<Keyframe>> keys) {
                      return std::make_shared<AnimationCurve>(keys.value_or(std::vector<Keyframe>{}));
                  })
        .property(
            "keys", [](AnimationCurve* c) { return Self(c)->keys(); },
            [](AnimationCurve* c, std::vector<Keyframe> keys) { Self(c)->SetKeys(std::move(keys)); })
        .method("AddKey", [](AnimationCurve* c, Keyframe k) { return Self(c)->AddKey(k); })
        .method("AddKey",
                [](AnimationCurve* c, float time, float value) { return Self(c)->AddKey(time, value); })
        .method("Evaluate", [](AnimationCurve* c, float time) { return Self(c)->Evaluate(time); });

    Class<AnimationClip>(L, "VornEngine.AnimationClip")
        .function("New",
                  [](std::optional<std::string> name, std::optional<float> length) {
                      return std::make_shared<AnimationClip>(name.value_or(""), length.value_or(0));
                  })
        .field("name", &AnimationClip::name)
        .property("length", &AnimationClip::length, &AnimationClip::SetLength)
        .field("loop", &AnimationClip::loop)
        .field("events", &AnimationClip::events)
        .method("AddEvent", [](AnimationClip* c, AnimationEvent e) { Self(c)->AddEvent(std::move(e)); })
        // SetCurve(relativePath, "localPosition.x", curve); a nil curve removes the binding.
        .method("SetCurve",
                [](AnimationClip* c, std::string path, std::string property, AnimationCurve* curve) {
                    Self(c)->SetCurve(std::move(path), PropertyNamed(property),
                                      curve ? *curve : AnimationCurve());
                })
        .method(
            "GetCurve",
            [](AnimationClip* c, std::string path, std::string property) -> std::shared_ptr<AnimationCurve> {
                AnimatedProperty p = PropertyNamed(property);
                for (const CurveBinding& b : Self(c)->curves())
                    if (b.path == path && b.property == p) return std::make_shared<AnimationCurve>(b.curve);
                return nullptr;
            })
        .method("AddSpriteKey",
                [](AnimationClip* c, std::string path, float time, std::shared_ptr<Sprite> sprite) {
                    return Self(c)->AddSpriteKey(path, time, std::move(sprite));
                });
}

void BindAnimator(lua_State* L) {
    Enum(L, "VornEngine.AnimatorControllerParameterType", kAnimatorParameterTypeNames);
    Enum(L, "VornEngine.AnimatorConditionMode", kAnimatorConditionModeNames);
    using A = AnimationController;
    auto layerOr0 = [](std::optional<int> layer) { return layer.value_or(0); };
    Class<A>(L, "VornEngine.Animator")
        .base<Component>()
        .method("SetTrigger", &A::SetTrigger)
        .method("ResetTrigger", &A::ResetTrigger)
        .method("SetInteger", &A::SetInteger)
        .method("SetFloat", &A::SetFloat)
        .method("SetBool", &A::SetBool)
        .method("GetInteger", &A::GetInteger)
        .method("GetFloat", &A::GetFloat)
        .method("GetBool", &A::GetBool)
        .method("HasParameter", &A::HasParameter)
        .method("HasState", &A::HasState)
        .method("Play", [](A* a, std::string name) { return Self(a)->Play(name); })
        .method("Play", [](A* a, std::string name, int layer) { return Self(a)->Play(name, layer, 0); })
        .method("Play", [](A* a, std::string name, int layer,
                           float normalizedTime) { return Self(a)->Play(name, layer, normalizedTime); })
        .property("layerCount", &A::layerCount)
        .method("AddLayer", [](A* a, std::string name) { return Self(a)->AddLayer(std::move(name)); })
        .method("GetLayerName", [](A* a, int layer) { return Self(a)->GetLayerName(layer); })
        .method("AddParameter",
                [](A* a, std::string name, AnimatorParameterType type) {
                    if (static_cast<size_t>(type) >= std::size(kAnimatorParameterTypeNames))
                        throw std::invalid_argument("unknown parameter type");
                    Self(a)->AddParameter(std::move(name), type);
                })
        // AddState(name, clip [, layer])
        .method("AddState",
                [layerOr0](A* a, std::string name, std::shared_ptr<AnimationClip> clip,
                           std::optional<int> layer) {
                    AnimationState s;
                    s.name = std::move(name);
                    s.clip = std::move(clip);
                    return Self(a)->AddState(std::move(s), layerOr0(layer));
                })
        // AddTransition(from, to, {conditions} [, exitTime [, layer]]); exitTime nil: none.
        .method("AddTransition",
                [layerOr0](A* a, std::string from, std::string to,
                           std::optional<std::vector<AnimatorCondition>> conditions,
                           std::optional<float> exitTime, std::optional<int> layer) {
                    AnimatorTransition t;
                    t.destination = std::move(to);
                    t.conditions = conditions.value_or(std::vector<AnimatorCondition>{});
                    t.hasExitTime = exitTime.has_value();
                    t.exitTime = exitTime.value_or(1);
                    return Self(a)->AddTransition(from, std::move(t), layerOr0(layer));
                })
        .method("GetCurrentStateName",
                [layerOr0](A* a, std::optional<int> layer) { return Self(a)->currentState(layerOr0(layer)); })
        .method("GetStateTime",
                [layerOr0](A* a, std::optional<int> layer) { return Self(a)->stateTime(layerOr0(layer)); })
        .method(
            "GetNormalizedTime",
            [layerOr0](A* a, std::optional<int> layer) { return Self(a)->normalizedTime(layerOr0(layer)); })
        .method("IsPlaying",
                [layerOr0](A* a, std::optional<int> layer) { return Self(a)->isPlaying(layerOr0(layer)); });
}

void BindPlayables(lua_State* L) {
    using Playables::PlayableAsset;
    using Playables::PlayableDirector;
    Class<PlayableAsset>(L, "VornEngine.Playables.PlayableAsset")
        .base<Asset>()
        // A scene's asset, kept until destroyed.
        .function("New", [](std::string name,
                            double duration) { return PlayableAsset::Create(std::move(name), duration); })
        .property("name", [](PlayableAsset* a) { return Self(a)->name(); })
        .property("duration", &PlayableAsset::duration);

    Enum(L, "VornEngine.Playables.DirectorState", Playables::kDirectorStateNames);
    Class<PlayableDirector>(L, "VornEngine.Playables.PlayableDirector")
        .base<Component>()
        .field("playableAsset", &PlayableDirector::playableAsset)
        .method("Play", [](PlayableDirector* d) { Self(d)->Play(); })
        .method("Play", [](PlayableDirector* d, PlayableAsset* asset) { Self(d)->Play(asset); })
        .method("Pause", &PlayableDirector::Pause)
        .method("Stop", &PlayableDirector::Stop)
        .property("time", &PlayableDirector::time, &PlayableDirector::SetTime)
        .property("duration", &PlayableDirector::duration)
        .property("state", &PlayableDirector::state)
        // fn(director) when it stops; returns an id for RemoveStoppedListener.
        .method("AddStoppedListener",
                [](PlayableDirector* d, LuaFunction f) {
                    if (!f) return 0;
                    return Self(d)->stopped.Subscribe(
                        [f](PlayableDirector* self) { EngineCallback::Run([&] { f.Call(self); }); });
                })
        .method("RemoveStoppedListener",
                [](PlayableDirector* d, int id) { Self(d)->stopped.Unsubscribe(id); });
}

}  // namespace

void BindAnimation(lua_State* L) {
    BindCurves(L);
    BindAnimator(L);
    BindPlayables(L);
}

}  // namespace VornEngine::Lua
