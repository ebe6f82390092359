#pragma once
// A filled polygon through `points` (local space, in order, convex or not; the outline closes by
// itself). Fewer than three points make no shape. The default is the unit square.
#include <vector>

#include "engine/Collider2D.h"

namespace VornEngine {

class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

protected:
    void BuildShape(Collider2DShape& out) const override;
    void CopyFrom(const Component& source, const CloneMap& map) override;
};

}  // namespace VornEngine
