/*
 * Builds the collider's world circle from its offset, radius and scale, and carries the radius
 * over to a clone after the base class has copied its share.
 */
#include "engine/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"

namespace VornEngine {

void CircleCollider2D::BuildShape(Collider2DShape& out) const {
    Vector3 scale = transform().lossyScale();
    // Under a scale of (2, -3) a radius of 0.5 becomes 1.5; fabs drops the sign of a mirrored
    // axis.
    out.SetCircle(ToWorld({}), radius * std::max(std::fabs(scale.x), std::fabs(scale.y)));
}

void CircleCollider2D::CopyFrom(const Component& source, const CloneMap& map) {
    Collider2D::CopyFrom(source, map);
    radius = static_cast<const CircleCollider2D&>(source).radius;
}

}  // namespace VornEngine
