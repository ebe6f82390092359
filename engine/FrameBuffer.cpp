/*
 * Stores pixels in one of two arrays, bytes or floats, chosen by hdr_ at construction; every
 * access branches on that flag and converts to or from float colours.
 */
#include "engine/FrameBuffer.h"

#include <algorithm>

namespace VornEngine {

FrameBuffer::FrameBuffer(int width, int height, bool hdr)
    : width_(std::clamp(width, 0, kMaxSide)), height_(std::clamp(height, 0, kMaxSide)), hdr_(hdr) {
    // Uses the clamped members rather than the arguments, so a negative side gives an empty
    // buffer.
    const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
    if (hdr_)
        floats_.assign(n, 0.0f);
    else
        bytes_.assign(n, 0);
}

Color FrameBuffer::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // Four channels per pixel, row by row: in a buffer 4 wide, pixel (1, 2) starts at (2 * 4 + 1)
    // * 4 = 36.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    if (hdr_) return {floats_[i], floats_[i + 1], floats_[i + 2], floats_[i + 3]};
    constexpr float k = 1.0f / 255.0f;
    return {bytes_[i] * k, bytes_[i + 1] * k, bytes_[i + 2] * k, bytes_[i + 3] * k};
}

void FrameBuffer::Set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    if (hdr_) {
        floats_[i] = c.r;
        floats_[i + 1] = c.g;
        floats_[i + 2] = c.b;
        floats_[i + 3] = c.a;
    } else {
        // Rounds to the nearest of 256 levels, so a value may read back slightly changed: 0.5 is
        // stored as 128 and Get returns about 0.502.
        bytes_[i] = ToByte(c.r);
        bytes_[i + 1] = ToByte(c.g);
        bytes_[i + 2] = ToByte(c.b);
        bytes_[i + 3] = ToByte(c.a);
    }
}

void FrameBuffer::Clear(Color c) {
    if (hdr_) {
        for (size_t i = 0; i < floats_.size(); i += 4) {
            floats_[i] = c.r;
            floats_[i + 1] = c.g;
            floats_[i + 2] = c.b;
            floats_[i + 3] = c.a;
        }
    } else {
        // Converted once, then copied to every pixel.
        const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        for (size_t i = 0; i < bytes_.size(); i += 4)
            std::copy(px, px + 4, bytes_.begin() + static_cast<long>(i));
    }
}

std::vector<uint8_t> FrameBuffer::ToRgba8() const {
    if (!hdr_) return bytes_;
    std::vector<uint8_t> out(floats_.size());
    // Clamps without tone mapping: 2.5 becomes 255, and a NaN becomes 0.
    for (size_t i = 0; i < floats_.size(); ++i) out[i] = ToByte(floats_[i]);
    return out;
}

}  // namespace VornEngine
