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
    void Reserve(size_t quads) {
        vertices_.reserve(quads * 4);
        indices_.reserve(quads * 6);
    }
    void AddQuad(const UIVertex (&quad)[4]) {
        auto base = static_cast<uint32_t>(vertices_.size());
        vertices_.insert(vertices_.end(), quad, quad + 4);
        const uint32_t six[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
        indices_.insert(indices_.end(), six, six + 6);
    }
    // `quads` quads of four vertices each, in order.
    void AddQuads(const UIVertex* vertices, size_t quads) {
        auto base = static_cast<uint32_t>(vertices_.size());
        vertices_.insert(vertices_.end(), vertices, vertices + quads * 4);
        const size_t at = indices_.size();
        indices_.resize(at + quads * 6);
        uint32_t* out = indices_.data() + at;
        for (size_t q = 0; q < quads; ++q, out += 6) {
            const uint32_t b = base + static_cast<uint32_t>(q * 4);
            out[0] = b;
            out[1] = b + 1;
            out[2] = b + 2;
            out[3] = b + 2;
            out[4] = b + 3;
            out[5] = b;
        }
    }
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace VornEngine
