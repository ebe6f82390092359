#pragma once
// One key of an animation curve: the value at a time, with the slopes that enter and leave it.
namespace VornEngine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key

    Keyframe() = default;
    Keyframe(float t, float v) : time(t), value(v) {}
    Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}

    bool operator==(const Keyframe&) const = default;
};

}  // namespace VornEngine
