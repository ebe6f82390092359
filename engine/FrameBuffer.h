#pragma once
// The pixels of a render target: RGBA, rows top to bottom, either 8 bits per channel or, for a
// high-dynamic-range target, a float per channel (not clamped). Sides are kept within
// [0, kMaxSide]. Main thread only, like everything that draws.
#include <cstdint>
#include <vector>

#include "engine/Color.h"

namespace VornEngine {

class FrameBuffer {
public:
    static constexpr int kMaxSide = 16384;

    FrameBuffer() = default;
    FrameBuffer(int width, int height, bool hdr);

    int width() const { return width_; }
    int height() const { return height_; }
    bool hdr() const { return hdr_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Outside the buffer: transparent black, and writes are dropped.
    Color Get(int x, int y) const;
    void Set(int x, int y, Color c);
    void Clear(Color c);

    // 8-bit: width * height * 4 bytes; empty for a float buffer, and the other way round.
    std::vector<uint8_t>& bytes() { return bytes_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<float>& floats() { return floats_; }
    const std::vector<float>& floats() const { return floats_; }

    // The pixels as 8-bit RGBA (clamped), rows top to bottom.
    std::vector<uint8_t> ToRgba8() const;

    static uint8_t ToByte(float v) {
        v = v < 0 ? 0 : v > 1 ? 1 : v;  // a NaN fails both tests and is caught below
        return v >= 0 ? static_cast<uint8_t>(v * 255.0f + 0.5f) : 0;
    }

private:
    int width_ = 0, height_ = 0;
    bool hdr_ = false;
    std::vector<uint8_t> bytes_;
    std::vector<float> floats_;
};

}  // namespace VornEngine
