#pragma once
// Builds the mesh of a UI element: vertices added as quads (four at a time, in drawing order),
// each quad two triangles (0, 1, 2) and (2, 3, 0). Clear keeps the storage for the next build.
#include <cstdint>
#include <vector>

#include "engine/UIVertex.h"

namespace VornEngine {

class VertexBuilder {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    void AddQuad(const UIVertex (&quad)[4]) {
        auto base = static_cast<uint32_t>(vertices_.size());
        vertices_.insert(vertices_.end(), quad, quad + 4);
        for (uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) indices_.push_back(base + k);
    }
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace VornEngine
