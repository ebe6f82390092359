#pragma once
// A curve of keys in time order, evaluated as a cubic Hermite spline between neighbouring keys
// (each segment from the left key's value and out-tangent to the right key's value and
// in-tangent) and held at the first and last key's value outside them. A segment with a tangent
// that is not finite holds its left key's value (a step). Plain value; any thread.
#include <vector>

#include "engine/Keyframe.h"

namespace VornEngine {

class AnimationCurve {
public:
    AnimationCurve() = default;
    // The keys are sorted by time; keys with a time that is not finite are dropped.
    explicit AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);

    // Inserts the key in time order and returns its index; -1 (nothing added) when a key at that
    // time exists already or the time is not finite.
    int AddKey(const Keyframe& key);
    // A key with flat tangents.
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

    // 0 without keys; the first key's value for a time that is not a number.
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace VornEngine
