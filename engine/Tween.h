#pragma once
// The tween engine: value tweens that belong to an owner object. A tween runs from one value
// to another over a duration with an easing selector (Easing.h) and calls its step with the
// current value once per frame, in the frame's tween pass (after Update and the routines,
// before the layout pass and LateUpdate). The first step comes in the frame after the tween
// starts; the last step passes the end value exactly, and a duration of 0 or less is that last
// step alone. A tween ends after its last step, when it is cancelled, or when its owner is
// destroyed (no step runs after that). A step that throws is logged and the tween goes on.
// A tween started from a step has its first step in the next frame. Main thread only.
#include <cstdint>
#include <functional>

namespace VornEngine {

class SceneObject;

class Tween {
public:
    using Step = std::function<void(float value)>;

    // Starts a tween and returns its id (above 0). An owner of nullptr ties it to no object.
    static int64_t Value(SceneObject* owner, float from, float to, float duration, int32_t ease, Step step);
    // Cancels every tween of the object; no step of theirs runs after this.
    static void Cancel(SceneObject* owner);
    static void CancelById(int64_t id);
    static bool IsTweening(const SceneObject* owner);
    static int count();

    // The frame's tween pass.
    static void Advance(float dt);
    static void Reset();
};

}  // namespace VornEngine
