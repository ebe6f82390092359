/*
 * Decides by angle alone whether a collision may begin on a platform. Admits keeps no state:
 * Physics2D asks it when a non-trigger pair starts touching and stores the answer in the contact.
 */
#include "engine/PlatformEffector2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Transform.h"

namespace VornEngine {

bool PlatformEffector2D::Admits(Vector2 approach, Vector2 fromCenter) const {
    if (!useOneWay) return true;
    float degrees = transform().eulerAngles().z + rotationalOffset;
    float rad = degrees * std::numbers::pi_v<float> / 180;
    // At 0 degrees up is (0, 1); at 90 it is (-1, 0).
    Vector2 up{-std::sin(rad), std::cos(rad)};
    // Coming towards the platform from the surface side is moving against its up direction.
    Vector2 from = approach.sqrMagnitude() > 1e-12f ? -approach : fromCenter;
    Vector2 dir = from.normalized();
    if (dir.sqrMagnitude() == 0) return true;
    float half = std::clamp(surfaceArc, 0.0f, 360.0f) / 2;
    // Rounding can push the dot product just past 1, where acos gives NaN. With an arc of 180,
    // half is 90: falling straight down measures 0 and is admitted, rising measures 180 and is
    // refused.
    float cosAngle = std::clamp(Vector2::Dot(dir, up), -1.0f, 1.0f);
    return std::acos(cosAngle) * 180 / std::numbers::pi_v<float> <= half + 1e-3f;
}

void PlatformEffector2D::CopyFrom(const Component& source, const CloneMap& map) {
    Component::CopyFrom(source, map);
    auto& from = static_cast<const PlatformEffector2D&>(source);
    useOneWay = from.useOneWay;
    useOneWayGrouping = from.useOneWayGrouping;
    surfaceArc = from.surfaceArc;
    rotationalOffset = from.rotationalOffset;
    useSideFriction = from.useSideFriction;
    useSideBounce = from.useSideBounce;
    sideArc = from.sideArc;
    useColliderMask = from.useColliderMask;
    colliderMask = from.colliderMask;
}

}  // namespace VornEngine
