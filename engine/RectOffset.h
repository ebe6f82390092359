#pragma once
// Offsets inward from the four edges of a rectangle, in whole units (a layout group's padding).
#include <cstdint>

namespace VornEngine {

struct RectOffset {
    int32_t left = 0, right = 0, top = 0, bottom = 0;

    // Widened before adding, so that no pair of offsets overflows.
    int64_t horizontal() const { return int64_t{left} + right; }
    int64_t vertical() const { return int64_t{top} + bottom; }
    bool operator==(const RectOffset&) const = default;
};

}  // namespace VornEngine
