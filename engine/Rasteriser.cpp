/*
 * Draws shaded triangles into a frame buffer and resamples images on the CPU. A `Sampler` gives
 * 8-bit, float and alpha-only images one reading interface, which `Copy` uses directly.
 * `DrawTriangles` tests pixel centres against three edge functions, reuses those values as
 * interpolation weights, then shades and optionally blends each covered pixel. An unusable sampler
 * reads as white in both `Sample` and `Copy`.
 */
#include "engine/Rasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/FontTexture.h"
#include "engine/RenderTexture.h"
#include "engine/Shader.h"
#include "engine/Texture.h"

namespace VornEngine {

Sampler Sampler::Of(const Texture* texture) {
    if (!texture) return {};
    // A render texture is read through its frame buffer, which may be float, and brings its own
    // filter mode.
    if (auto* rt = dynamic_cast<const RenderTexture*>(texture))
        return Of(rt->buffer(), rt->filterMode == FilterMode::Bilinear);
    Sampler s;
    const size_t w = static_cast<size_t>(std::max(texture->width(), 0));
    const size_t h = static_cast<size_t>(std::max(texture->height(), 0));
    // The pixel data must match the size exactly, four entries per texel (16 for a 2x2 texture),
    // or reads would run past it. Multiplying as `size_t` avoids int overflow.
    if (w == 0 || h == 0 || texture->pixels().size() != w * h * 4) return s;
    s.kind = Kind::Rgba8;
    // The pointer is borrowed: the sampler must not be used once the texture's pixels are freed or
    // reallocated.
    s.bytes = reinterpret_cast<const uint8_t*>(texture->pixels().data());
    s.width = static_cast<int>(w);
    s.height = static_cast<int>(h);
    return s;
}

Sampler Sampler::Of(const FrameBuffer& buffer, bool bilinear) {
    Sampler s;
    if (buffer.empty()) return s;
    // Exactly one of `bytes` and `floats` is set, and `kind` tells which.
    s.kind = buffer.hdr() ? Kind::RgbaFloat : Kind::Rgba8;
    s.bytes = buffer.hdr() ? nullptr : buffer.bytes().data();
    s.floats = buffer.hdr() ? buffer.floats().data() : nullptr;
    s.width = buffer.width();
    s.height = buffer.height();
    s.bilinear = bilinear;
    return s;
}

Sampler Sampler::Of(const FontTexture& texture) {
    Sampler s;
    if (texture.width() <= 0 || texture.height() <= 0) return s;
    s.kind = Kind::Alpha8;
    s.bytes = texture.pixels().data();
    s.width = texture.width();
    s.height = texture.height();
    return s;
}

Color Sampler::Sample(float u, float v) const {
    if (!valid()) return {1, 1, 1, 1};
    // NaN would pass through the clamp and make the conversion to int undefined.
    if (!std::isfinite(u)) u = 0;
    if (!std::isfinite(v)) v = 0;
    u = std::clamp(u, -1.0f, 2.0f);
    v = std::clamp(v, -1.0f, 2.0f);
    // Texel centres sit at whole numbers after the half-texel shift: with width 4, u = 0.125 gives
    // x = 0. v runs upwards while rows run downwards, hence 1 - v.
    const float x = u * static_cast<float>(width) - 0.5f;
    const float y = (1 - v) * static_cast<float>(height) - 0.5f;
    if (!bilinear)
        return Fetch(static_cast<int>(std::floor(x + 0.5f)), static_cast<int>(std::floor(y + 0.5f)));
    const float fx0 = std::floor(x), fy0 = std::floor(y);
    const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
    const float fx = x - fx0, fy = y - fy0;
    // The four neighbours can lie outside the image: at u = 0, x is -0.5 and `x0` is -1.
    const Color a = Fetch(x0, y0), b = Fetch(x0 + 1, y0), c = Fetch(x0, y0 + 1), d = Fetch(x0 + 1, y0 + 1);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

namespace {

// Twice the signed area of a, b and the point: zero on the line through a and b, with the sign
// telling the side.
float Edge(const RasterVertex& a, const RasterVertex& b, float px, float py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Of the two triangles sharing an edge (running opposite ways in each), exactly one owns the
// pixel centres that lie on it.
bool OwnsTies(const RasterVertex& a, const RasterVertex& b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    // Reversing an edge flips both signs, so just one direction passes: (0,0) to (0,4) owns its
    // ties, (0,4) to (0,0) does not. Without this, blended meshes would show seams or doubled
    // pixels along shared edges.
    return dy > 0 || (dy == 0 && dx < 0);
}

bool Finite(const RasterVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

void Rasteriser::DrawTriangles(FrameBuffer& target, const RasterVertex* vertices, size_t vertexCount,
                               const uint32_t* indices, size_t indexCount, const Shader& shader,
                               const ShadeState& state, bool blend, const ClipRect& clip) {
    // Limiting the clip to the target keeps every later `Get` and `Set` inside the buffer.
    const ClipRect bounds = clip.Intersect({0, 0, target.width(), target.height()});
    if (bounds.empty()) return;
    Fragment f;
    // One or two indices left over at the end are ignored.
    for (size_t t = 0; t + 2 < indexCount; t += 3) {
        if (indices[t] >= vertexCount || indices[t + 1] >= vertexCount || indices[t + 2] >= vertexCount)
            continue;
        const RasterVertex* v0 = &vertices[indices[t]];
        const RasterVertex* v1 = &vertices[indices[t + 1]];
        const RasterVertex* v2 = &vertices[indices[t + 2]];
        if (!Finite(*v0) || !Finite(*v1) || !Finite(*v2)) continue;
        float area = Edge(*v0, *v1, v2->x, v2->y);
        // A triangle without area covers nothing, and `inv` would divide by zero.
        if (area == 0) continue;
        if (area < 0) {
            // Both windings are drawn. Swapping two corners makes inside points give non-negative
            // edge values, which the coverage test expects; the caller's vertices stay untouched.
            std::swap(v1, v2);
            area = -area;
        }
        const float minX = std::min({v0->x, v1->x, v2->x}), maxX = std::max({v0->x, v1->x, v2->x});
        const float minY = std::min({v0->y, v1->y, v2->y}), maxY = std::max({v0->y, v1->y, v2->y});
        const int x0 = std::max(bounds.x0, static_cast<int>(std::floor(std::max(minX, -1.0f))));
        // The end is exclusive, so one is added: a `maxX` of 3.2 gives 5, and column 4 is the last
        // tested.
        const int x1 = std::min(bounds.x1, static_cast<int>(std::ceil(std::min(maxX, 1e8f))) + 1);
        const int y0 = std::max(bounds.y0, static_cast<int>(std::floor(std::max(minY, -1.0f))));
        const int y1 = std::min(bounds.y1, static_cast<int>(std::ceil(std::min(maxY, 1e8f))) + 1);
        // Each edge is numbered after the corner opposite it, matching `w0` to `w2`. This must
        // follow the swap, which changes edge directions.
        const bool tie0 = OwnsTies(*v1, *v2), tie1 = OwnsTies(*v2, *v0), tie2 = OwnsTies(*v0, *v1);
        const float inv = 1 / area;
        for (int y = y0; y < y1; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            for (int x = x0; x < x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float w0 = Edge(*v1, *v2, px, py), w1 = Edge(*v2, *v0, px, py),
                            w2 = Edge(*v0, *v1, px, py);
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                if ((w0 == 0 && !tie0) || (w1 == 0 && !tie1) || (w2 == 0 && !tie2)) continue;
                // The three edge values add up to `area`, so the scaled weights add up to 1.
                // Attributes are interpolated linearly in screen space, with no perspective
                // correction.
                const float b0 = w0 * inv, b1 = w1 * inv, b2 = w2 * inv;
                f.x = x;
                f.y = y;
                f.uv = v0->uv * b0 + v1->uv * b1 + v2->uv * b2;
                f.uv2 = v0->uv2 * b0 + v1->uv2 * b1 + v2->uv2 * b2;
                f.color = v0->color * b0 + v1->color * b1 + v2->color * b2;
                const Color c = shader.Shade(state, f);
                // Blending reads what earlier triangles left in the target, so index order is
                // paint order.
                target.Set(x, y, blend ? Blend(c, target.Get(x, y)) : c);
            }
        }
    }
}

void Rasteriser::Copy(const Sampler& source, FrameBuffer& target) {
    const int w = target.width(), h = target.height();
    if (w == 0 || h == 0) return;
    if (!source.valid()) {
        target.Clear({1, 1, 1, 1});
        return;
    }
    // At equal sizes every tap falls exactly on a texel centre, so filtering changes nothing and
    // matching formats can be copied whole. Differing formats go through the loop below, which
    // converts them.
    if (source.width == w && source.height == h) {
        if (source.kind == Sampler::Kind::Rgba8 && !target.hdr()) {
            std::memcpy(target.bytes().data(), source.bytes, target.bytes().size());
            return;
        }
        if (source.kind == Sampler::Kind::RgbaFloat && target.hdr()) {
            std::memcpy(target.floats().data(), source.floats, target.floats().size() * sizeof(float));
            return;
        }
    }
    // Per column and row: the two source texels and the weight of the second.
    struct Tap {
        int i0, i1;
        float t;
    };
    auto taps = [&](int n, int sn, bool bilinear) {
        std::vector<Tap> out(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // Maps the centre of target pixel i into source texels. Shrinking 4 to 2, pixel 0
            // gives 0.5: texels 0 and 1, half each.
            const float s =
                (static_cast<float>(i) + 0.5f) * static_cast<float>(sn) / static_cast<float>(n) - 0.5f;
            if (!bilinear) {
                const int k = std::clamp(static_cast<int>(std::floor(s + 0.5f)), 0, sn - 1);
                out[static_cast<size_t>(i)] = {k, k, 0};
                continue;
            }
            const float f0 = std::floor(s);
            // At the borders both taps clamp to one texel, so the weight no longer matters:
            // growing 2 to 4, pixel 0 gives -0.25 and reads texel 0 twice.
            out[static_cast<size_t>(i)] = {std::clamp(static_cast<int>(f0), 0, sn - 1),
                                           std::clamp(static_cast<int>(f0) + 1, 0, sn - 1), s - f0};
        }
        return out;
    };
    // Taps depend on one axis only, so they are worked out once per column and row instead of per
    // pixel.
    const std::vector<Tap> xs = taps(w, source.width, source.bilinear);
    const std::vector<Tap> ys = taps(h, source.height, source.bilinear);
    for (int y = 0; y < h; ++y) {
        const Tap& ty = ys[static_cast<size_t>(y)];
        for (int x = 0; x < w; ++x) {
            const Tap& tx = xs[static_cast<size_t>(x)];
            // Without bilinear filtering both taps are the same texel with weight 0, so this
            // yields that texel unchanged.
            const Color top = source.Fetch(tx.i0, ty.i0) * (1 - tx.t) + source.Fetch(tx.i1, ty.i0) * tx.t;
            const Color bottom = source.Fetch(tx.i0, ty.i1) * (1 - tx.t) + source.Fetch(tx.i1, ty.i1) * tx.t;
            target.Set(x, y, top * (1 - ty.t) + bottom * ty.t);
        }
    }
}

}  // namespace VornEngine
