#pragma once
// Draws a strip through its positions (world space), its width and colour going from the start
// values at the first point to the end values at the last.
#include <vector>

#include "engine/Renderer.h"
#include "engine/Vector.h"

namespace VornEngine {

class LineRenderer : public Renderer {
public:
    float startWidth = 1;
    float endWidth = 1;
    Color startColor;
    Color endColor;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // A negative count counts as 0; new points are at the origin.
    void SetPositionCount(int count) { positions_.resize(count > 0 ? static_cast<size_t>(count) : 0); }
    const std::vector<Vector3>& positions() const { return positions_; }
    void SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }
    // Throws std::out_of_range for an index outside the points.
    void SetPosition(int index, Vector3 point) { positions_.at(Index(index)) = point; }
    Vector3 GetPosition(int index) const { return positions_.at(Index(index)); }

    // One quad per segment, in the xy plane, as wide as the width at its ends.
    bool BuildGeometry(RendererGeometry& out) const override;

protected:
    void CopyFrom(const Component& source, const CloneMap& map) override {
        Renderer::CopyFrom(source, map);
        auto& from = static_cast<const LineRenderer&>(source);
        startWidth = from.startWidth;
        endWidth = from.endWidth;
        startColor = from.startColor;
        endColor = from.endColor;
        positions_ = from.positions_;
    }

private:
    size_t Index(int index) const { return index < 0 ? positions_.size() : static_cast<size_t>(index); }
    std::vector<Vector3> positions_;
};

}  // namespace VornEngine
