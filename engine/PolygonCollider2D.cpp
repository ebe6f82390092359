/*
 * Turns the local outline into world-space points for the physics shape and carries it over when a
 * component is copied.
 */
#include "engine/PolygonCollider2D.h"

namespace VornEngine {

void PolygonCollider2D::BuildShape(Collider2DShape& out) const {
    // Points left in `out` would otherwise join the outline.
    out.points.clear();
    for (Vector2 p : points) out.points.push_back(ToWorld(p));
    out.SetPoints(Collider2DShape::Kind::Polygon);
}

void PolygonCollider2D::CopyFrom(const Component& source, const CloneMap& map) {
    Collider2D::CopyFrom(source, map);
    points = static_cast<const PolygonCollider2D&>(source).points;
}

}  // namespace VornEngine
