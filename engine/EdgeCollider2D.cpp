/*
 * Gives the collision shape this collider's points, converted to world space, as one open chain,
 * and copies the local points when cloning.
 */
#include "engine/EdgeCollider2D.h"

namespace VornEngine {

void EdgeCollider2D::BuildShape(Collider2DShape& out) const {
    out.points.clear();
    for (Vector2 p : points) out.points.push_back(ToWorld(p));
    out.SetPoints(Collider2DShape::Kind::Chain);
}

void EdgeCollider2D::CopyFrom(const Component& source, const CloneMap& map) {
    Collider2D::CopyFrom(source, map);
    points = static_cast<const EdgeCollider2D&>(source).points;
}

}  // namespace VornEngine
