#include "engine/BoxCollider2D.h"

namespace VornEngine {

void BoxCollider2D::BuildShape(Collider2DShape& out) const {
    Vector2 h = size * 0.5f;
    out.points.clear();
    for (Vector2 corner : {Vector2{-h.x, -h.y}, Vector2{h.x, -h.y}, Vector2{h.x, h.y}, Vector2{-h.x, h.y}})
        out.points.push_back(ToWorld(corner));
    out.SetPoints(Collider2DShape::Kind::Polygon);
}

void BoxCollider2D::CopyFrom(const Component& source, const CloneMap& map) {
    Collider2D::CopyFrom(source, map);
    size = static_cast<const BoxCollider2D&>(source).size;
}

}  // namespace VornEngine
