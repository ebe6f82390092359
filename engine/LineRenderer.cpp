/*
 * Builds one separate quad of four vertices and two triangles for each pair of neighbouring
 * points, replacing whatever the output held. It returns false when there is nothing to draw.
 */
#include "engine/LineRenderer.h"

#include <cmath>

namespace VornEngine {

bool LineRenderer::BuildGeometry(RendererGeometry& out) const {
    out.Clear();
    const size_t n = positions_.size();
    if (n < 2) return false;
    const float last = static_cast<float>(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vector3 a = positions_[i], b = positions_[i + 1];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        // Skips segments without a usable xy length, including NaN and ones that run along z only,
        // since the normal divides by len.
        if (!(len > 0) || !std::isfinite(len)) continue;
        // Fractions count points, not distance: three points give 0, 0.5 and 1 however they are
        // spaced.
        const float ta = static_cast<float>(i) / last, tb = static_cast<float>(i + 1) / last;
        const float wa = (startWidth + (endWidth - startWidth) * ta) / 2;
        const float wb = (startWidth + (endWidth - startWidth) * tb) / 2;
        const Vector3 normal{-dy / len, dx / len, 0};
        const Color ca = Color::Lerp(startColor, endColor, ta), cb = Color::Lerp(startColor, endColor, tb);
        // Taken before the vertices are added, so the indices refer to this quad even when earlier
        // segments were skipped.
        const auto base = static_cast<uint32_t>(out.positions.size());
        out.positions.insert(out.positions.end(),
                             {a - normal * wa, a + normal * wa, b + normal * wb, b - normal * wb});
        out.uv.insert(out.uv.end(), {{ta, 0}, {ta, 1}, {tb, 1}, {tb, 0}});
        out.colors.insert(out.colors.end(), {ca, ca, cb, cb});
        out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }
    return !out.indices.empty();
}

}  // namespace VornEngine
