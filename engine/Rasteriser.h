#pragma once
// The one triangle rasteriser: triangles in target pixels (x right, y down, pixel centres at
// half units) are filled where they cover pixel centres (shared edges drawn once), their vertex
// attributes interpolated, each pixel coloured by a shader and written over the target or alpha
// blended onto it, inside a clip rectangle. Samplers read textures with clamped addressing,
// point or bilinear. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/Color.h"
#include "engine/FrameBuffer.h"
#include "engine/Vector.h"

namespace VornEngine {

class FontTexture;
class Shader;
class Texture;
struct ShadeState;

// Reads a texture's pixels at texture coordinates (0 to 1, v up). Holds raw pointers: the texture
// must outlive it. A sampler of nothing reads white.
struct Sampler {
    enum class Kind : uint8_t { None, Rgba8, RgbaFloat, Alpha8 };
    Kind kind = Kind::None;
    const uint8_t* bytes = nullptr;
    const float* floats = nullptr;
    int width = 0, height = 0;
    bool bilinear = true;

    // A Texture (an 8-bit texture or a render texture), or nothing for nullptr.
    static Sampler Of(const Texture* texture);
    static Sampler Of(const FrameBuffer& buffer, bool bilinear = true);
    static Sampler Of(const FontTexture& texture);

    bool valid() const { return kind != Kind::None && width > 0 && height > 0; }
    // The texel at (x, y), rows from the top, clamped to the edges.
    Color Fetch(int x, int y) const {
        if (!valid()) return {1, 1, 1, 1};
        x = x < 0 ? 0 : x >= width ? width - 1 : x;
        y = y < 0 ? 0 : y >= height ? height - 1 : y;
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
        constexpr float k = 1.0f / 255.0f;
        switch (kind) {
            case Kind::Rgba8:
                return {bytes[i * 4] * k, bytes[i * 4 + 1] * k, bytes[i * 4 + 2] * k, bytes[i * 4 + 3] * k};
            case Kind::RgbaFloat:
                return {floats[i * 4], floats[i * 4 + 1], floats[i * 4 + 2], floats[i * 4 + 3]};
            case Kind::Alpha8:
                return {1, 1, 1, bytes[i] * k};
            default:
                return {1, 1, 1, 1};
        }
    }
    Color Sample(float u, float v) const;
};

struct RasterVertex {
    float x = 0, y = 0;  // target pixels
    Vector2 uv, uv2;
    Color color;
};

// Pixels [x0, x1) x [y0, y1), rows from the top.
struct ClipRect {
    int x0 = 0, y0 = 0, x1 = 1 << 30, y1 = 1 << 30;
    ClipRect Intersect(const ClipRect& o) const {
        return {x0 > o.x0 ? x0 : o.x0, y0 > o.y0 ? y0 : o.y0, x1 < o.x1 ? x1 : o.x1, y1 < o.y1 ? y1 : o.y1};
    }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

struct Fragment {
    int x = 0, y = 0;
    Vector2 uv, uv2;
    Color color;
};

class Rasteriser {
public:
    // Draws the triangles of `indices` (three per triangle; one naming a vertex past the end
    // skips its triangle). Blending is source over: c = s * s.a + d * (1 - s.a).
    static void DrawTriangles(FrameBuffer& target, const RasterVertex* vertices, size_t vertexCount,
                              const uint32_t* indices, size_t indexCount, const Shader& shader,
                              const ShadeState& state, bool blend, const ClipRect& clip);

    static Color Blend(Color src, Color dst) {
        const float a = src.a, k = 1 - a;
        return {src.r * a + dst.r * k, src.g * a + dst.g * k, src.b * a + dst.b * k, a + dst.a * k};
    }

    // A scaled copy: every target pixel is the source sampled at its centre.
    static void Copy(const Sampler& source, FrameBuffer& target);
};

}  // namespace VornEngine
