/*
 * Keeps the tweens in one list and moves them on in a single pass per frame. Value appends a
 * record; cancelling only marks it done, and Advance removes marked records at its end, so indices
 * hold while steps run.
 */
#include "engine/Tween.h"

#include <memory>
#include <vector>

#include "engine/Easing.h"
#include "engine/Engine.h"
#include "engine/EngineCallback.h"
#include "engine/SceneObject.h"

namespace VornEngine {
namespace {

struct Running {
    int64_t id;
    // Tells a tween started without an owner from one whose owner has died, since the handle is
    // empty in both cases.
    bool owned;
    Handle<SceneObject> owner;
    const SceneObject* ownerAddress;  // compared only while the owner lives
    float from, to, duration, elapsed;
    int32_t ease;
    int64_t startFrame;
    bool done;
    std::shared_ptr<Tween::Step> step;
};

struct TweenState {
    std::vector<Running> running;
    int64_t lastId = 0;
};

TweenState& tweens() {
    static TweenState s;
    return s;
}

}  // namespace

int64_t Tween::Value(SceneObject* owner, float from, float to, float duration, int32_t ease, Step step) {
    auto& s = tweens();
    Running r{++s.lastId,
              owner != nullptr,
              Handle<SceneObject>(owner),
              owner,
              from,
              to,
              duration,
              0,
              ease,
              Engine::Get().frameCount(),
              false,
              std::make_shared<Step>(std::move(step))};
    s.running.push_back(std::move(r));
    return s.lastId;
}

void Tween::Cancel(SceneObject* owner) {
    if (!owner) return;
    for (auto& r : tweens().running)
        if (r.owned && r.owner.get() == owner) r.done = true;
}

void Tween::CancelById(int64_t id) {
    for (auto& r : tweens().running)
        if (r.id == id) r.done = true;
}

bool Tween::IsTweening(const SceneObject* owner) {
    for (auto& r : tweens().running)
        if (!r.done && r.owned && r.owner && r.ownerAddress == owner) return true;
    return false;
}

int Tween::count() {
    int n = 0;
    for (auto& r : tweens().running)
        if (!r.done && (!r.owned || r.owner)) ++n;
    return n;
}

void Tween::Advance(float dt) {
    auto& list = tweens().running;
    if (dt < 0) dt = 0;
    int64_t frame = Engine::Get().frameCount();
    // Steps may start and cancel tweens: the list is walked by index, and tweens started during
    // the pass wait for the next one.
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Running& r = list[i];
        // A tween started earlier in this same frame waits too, as its startFrame equals frame.
        if (r.done || r.startFrame >= frame) continue;
        if (r.owned && !r.owner) {
            r.done = true;
            continue;
        }
        r.elapsed += dt;
        // The negated test also ends a tween with a NaN duration at once. From 10 to 20 over a
        // duration of 2, an elapsed 0.5 asks the easing for 0.25; a result of 0.25 gives 12.5.
        bool last = !(r.duration > 0) || r.elapsed >= r.duration;
        float value =
            last ? r.to : r.from + (r.to - r.from) * Easing::Evaluate(r.ease, r.elapsed / r.duration);
        if (last) r.done = true;
        // The shared copy keeps the callable alive, and r is not used after this, because a step
        // that starts a tween may make the list grow and move its records.
        auto step = r.step;
        if (*step) EngineCallback::Run([&] { (*step)(value); });
    }
    std::erase_if(list, [](const Running& r) { return r.done; });
}

void Tween::Reset() {
    tweens() = TweenState{};
}

}  // namespace VornEngine
