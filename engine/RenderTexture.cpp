/*
 * Keeps the pixels in the frame buffer and gives the Texture base only a size with no pixel data.
 * The active target is one shared pointer for the whole program, which keeps its texture alive
 * until another target or nullptr is set. ReadActive copies from that target and leaves it
 * unchanged.
 */
#include "engine/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace VornEngine {

namespace {

TextureData SizeOnly(int width, int height) {
    TextureData d;
    // Clamped before the cast, since a negative int would wrap to a huge unsigned size.
    d.width = static_cast<uint32_t>(std::clamp(width, 0, FrameBuffer::kMaxSide));
    d.height = static_cast<uint32_t>(std::clamp(height, 0, FrameBuffer::kMaxSide));
    return d;
}

std::shared_ptr<RenderTexture>& Active() {
    static std::shared_ptr<RenderTexture> active;
    return active;
}

int Whole(float v, int lo, int hi) {
    // NaN is the one value unequal to itself; it is caught here because converting it to int is
    // undefined.
    if (!(v == v)) return lo;
    return static_cast<int>(std::clamp(std::floor(v + 0.5f), static_cast<float>(lo), static_cast<float>(hi)));
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format, std::string name)
    : Texture(std::move(name), SizeOnly(width, height)),
      depth_(depth),
      format_(format),
      buffer_(width, height, format == RenderTextureFormat::DefaultHDR) {}

std::shared_ptr<RenderTexture> RenderTexture::active() {
    return Active();
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target) {
    Active() = std::move(target);
}

std::shared_ptr<Texture> RenderTexture::ReadActive(Rect rect, const std::string& name) {
    auto& target = Active();
    if (!target) return nullptr;
    const FrameBuffer& fb = target->buffer();
    const int x0 = Whole(rect.xMin(), 0, fb.width()), x1 = Whole(rect.xMax(), 0, fb.width());
    const int y0 = Whole(rect.yMin(), 0, fb.height()), y1 = Whole(rect.yMax(), 0, fb.height());
    // A rectangle wholly outside the target has both edges clamped to the same side, so it ends
    // here too.
    if (x1 <= x0 || y1 <= y0) return nullptr;
    TextureData d;
    d.width = static_cast<uint32_t>(x1 - x0);
    d.height = static_cast<uint32_t>(y1 - y0);
    d.pixels.resize(static_cast<size_t>(d.width) * d.height * 4);
    size_t at = 0;
    // Rows from the top of the rectangle down; y counts from the bottom of the target.
    for (int y = y1 - 1; y >= y0; --y) {
        // In a target 10 rows high, a rectangle covering y 0 to 2 reads row 8 for y = 1, then row
        // 9 for y = 0.
        const int row = fb.height() - 1 - y;
        for (int x = x0; x < x1; ++x) {
            Color c = fb.Get(x, row);
            d.pixels[at++] = static_cast<char>(FrameBuffer::ToByte(c.r));
            d.pixels[at++] = static_cast<char>(FrameBuffer::ToByte(c.g));
            d.pixels[at++] = static_cast<char>(FrameBuffer::ToByte(c.b));
            d.pixels[at++] = static_cast<char>(FrameBuffer::ToByte(c.a));
        }
    }
    return std::make_shared<Texture>(name, std::move(d));
}

}  // namespace VornEngine
