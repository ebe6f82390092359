/*
 * Fills in a motion command and resolves the object it follows. Members that an initialiser is not
 * given keep their old values, so a command that is used again with just a new point goes on with
 * its old duration and clock.
 */
#include "scene/commandParam.h"

#include <stdexcept>

#include "scene/FloatOf.h"

#include "engine/SceneObject.h"

using VornEngine::Transform;
using VornEngine::Vector3;

Transform* commandParam::targetTransform() const {
    VornEngine::SceneObject* o = target_.get();
    return o ? &o->transform() : nullptr;
}

// Null clears the target.
void commandParam::SetTargetTransform(Transform* transform) {
    target_ = transform ? transform->sceneObject() : nullptr;
}

void commandParam::DataInit(int32_t _command_type) {
    command_type = _command_type;
}

void commandParam::DataInit(int32_t _command_type, Vector3 _d_pos) {
    command_type = _command_type;
    d_pos = _d_pos;
}

void commandParam::DataInit(int32_t _command_type, const std::vector<Vector3>& _v3S) {
    // Checked before the first assignment, so a refused array leaves the command as it was. Points
    // after the second are ignored.
    if (_v3S.size() < 2)
        throw std::invalid_argument("commandParam.DataInit: two points needed, got " +
                                    std::to_string(_v3S.size()));
    command_type = _command_type;
    d_pos = _v3S[0];
    l_pos = _v3S[1];
}

void commandParam::DataInit(int32_t _command_type, double _duration, double _ct) {
    command_type = _command_type;
    duration = FloatOf(_duration);
    ct = FloatOf(_ct);
}

void commandParam::DataInit(int32_t _command_type, double _duration, double _ct, Vector3 _d_pos) {
    DataInit(_command_type, _duration, _ct);
    d_pos = _d_pos;
}

// Sets the target alone; the state needs a DataInit of its own.
void commandParam::DateInitObject(Transform* _trans) {
    SetTargetTransform(_trans);
}
