#pragma once
// One command of TransformCtrl: the state it was issued for, its points, its duration and its
// clock, and the object to follow. Shared between the component and the scripts that hold it;
// each initialiser sets only the members it names. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/Object.h"
#include "engine/Vector.h"

namespace VornEngine {
class SceneObject;
class Transform;
}  // namespace VornEngine

class commandParam {
public:
    VornEngine::Vector3 l_pos;  // the goal of a move while the speed is negative
    VornEngine::Vector3 d_pos;  // destination (Repel: where the motion starts; Hover: the centre)
    int32_t command_type = 0;
    float duration = 0;  // seconds; 0: the first frame works it out
    float ct = 0;        // the clock: 0 until the first frame, then from 0.01

    // The followed object's transform; nullptr when unset or destroyed.
    VornEngine::Transform* targetTransform() const;
    void SetTargetTransform(VornEngine::Transform* transform);

    void DataInit(int32_t _command_type);
    void DataInit(int32_t _command_type, VornEngine::Vector3 _d_pos);
    // d_pos = _v3S[0], l_pos = _v3S[1]; fewer than two points throw std::invalid_argument and
    // change nothing.
    void DataInit(int32_t _command_type, const std::vector<VornEngine::Vector3>& _v3S);
    void DataInit(int32_t _command_type, double _duration, double _ct);
    void DataInit(int32_t _command_type, double _duration, double _ct, VornEngine::Vector3 _d_pos);
    void DateInitObject(VornEngine::Transform* _trans);

private:
    // A transform lives inside its object, so the object's handle tells when it is gone.
    VornEngine::Handle<VornEngine::SceneObject> target_;
};
