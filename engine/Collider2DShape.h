#pragma once
// The world-space outline of a 2-D collider and the geometry the physics step and the queries
// run on it: overlap with contact points, point containment, ray casts. A circle is solid, a
// polygon (closed, simple, convex or not) is solid, a chain (an edge collider's open line) has
// no inside; two chains never touch. A shape with a coordinate that is not finite is invalid and
// touches nothing.
#include <optional>
#include <vector>

#include "engine/Vector.h"

namespace VornEngine {

struct Collider2DShape {
    enum class Kind { Circle, Polygon, Chain };
    Kind kind = Kind::Circle;
    bool valid = false;
    Vector2 center;  // circle
    float radius = 0;
    std::vector<Vector2> points;  // polygon corners in order, or the chain's points
    Vector2 min, max;             // axis-aligned box around the shape

    void SetCircle(Vector2 c, float r);
    // Takes the points already in `points`: valid with at least 3 corners (polygon) or 2 points
    // (chain).
    void SetPoints(Kind k);
    void Clear() { valid = false; }

    bool BoxesOverlap(const Collider2DShape& other) const {
        return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y;
    }
};

struct ShapeRayHit {
    Vector2 point;
    Vector2 normal;
    float distance = 0;
};

// Whether the shapes touch (edges meeting count); the contact points found are appended to
// `contacts` when it is given.
bool ShapesOverlap(const Collider2DShape& a, const Collider2DShape& b, std::vector<Vector2>* contacts);
bool ShapeContains(const Collider2DShape& s, Vector2 point);
// The first crossing of the shape's outline along the ray within maxDistance; a ray starting
// inside a solid shape hits at its origin with the normal against the direction. `direction`
// is a unit vector.
std::optional<ShapeRayHit> RaycastShape(const Collider2DShape& s, Vector2 origin, Vector2 direction,
                                        float maxDistance);

}  // namespace VornEngine
