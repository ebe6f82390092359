/*
 * Builds rays whose constructors normalise the direction they are given, so that GetPoint's
 * distance is a length along the ray; the fields stay public, and a direction written later is
 * used as it stands.
 */
#pragma once
// Rays in 3-D and 2-D: an origin and a unit direction.
#include "engine/Vector.h"

namespace VornEngine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    bool operator==(const Ray&) const = default;
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Ray2D {
    Vector2 origin;
    Vector2 direction{1, 0};

    Ray2D() = default;
    Ray2D(Vector2 o, Vector2 d) : origin(o), direction(d.normalized()) {}
    bool operator==(const Ray2D&) const = default;
    Vector2 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace VornEngine
