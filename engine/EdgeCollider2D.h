#pragma once
// An open line through `points` (local space): it has no inside, so it touches what crosses it
// or ends inside it; two edge colliders never touch. Fewer than two points make no shape.
#include <vector>

#include "engine/Collider2D.h"

namespace VornEngine {

class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vector2> points{{-0.5f, 0}, {0.5f, 0}};

    int pointCount() const { return static_cast<int>(points.size()); }
    int edgeCount() const { return points.size() < 2 ? 0 : static_cast<int>(points.size()) - 1; }

protected:
    void BuildShape(Collider2DShape& out) const override;
    void CopyFrom(const Component& source, const CloneMap& map) override;
};

}  // namespace VornEngine
