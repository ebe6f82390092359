#pragma once
// A mesh: vertex positions, two texture coordinate channels and vertex colours (each either
// empty or one per vertex) and triangle indices, three per triangle. SetTriangles checks the
// indices against the vertices; code that fills `triangles` itself is held to the same by
// TrianglesValid, which the drawing code tests before it reads them. Copying a mesh copies it.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector.h"

namespace VornEngine {

struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Vector2> uv2;
    std::vector<Color> colors;
    std::vector<int32_t> triangles;

    // Throws std::invalid_argument, leaving the mesh as it was, for a count that is not a
    // multiple of three or an index outside the vertices.
    void SetTriangles(std::vector<int32_t> indices) {
        std::string fault = CheckTriangles(indices, vertices.size());
        if (!fault.empty()) throw std::invalid_argument(fault);
        triangles = std::move(indices);
    }
    bool TrianglesValid() const { return CheckTriangles(triangles, vertices.size()).empty(); }
    void Clear() { *this = Mesh(); }

    // Empty when every index is in range and the count is a multiple of three.
    static std::string CheckTriangles(const std::vector<int32_t>& indices, size_t vertexCount) {
        if (indices.size() % 3 != 0)
            return "triangle index count " + std::to_string(indices.size()) + " is not a multiple of 3";
        for (int32_t i : indices)
            if (i < 0 || static_cast<size_t>(i) >= vertexCount)
                return "triangle index " + std::to_string(i) + " is outside the " +
                       std::to_string(vertexCount) + " vertices";
        return {};
    }
};

}  // namespace VornEngine
