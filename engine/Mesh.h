#pragma once
// A mesh, headless: vertex positions, first texture coordinates and triangle indices as set.
#include <cstdint>
#include <vector>

#include "engine/Vector.h"

namespace VornEngine {

struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<int32_t> triangles;
};

}  // namespace VornEngine
