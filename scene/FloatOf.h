#pragma once
// A double from the scripts stored as a float: beyond the float range it becomes an infinity
// rather than an undefined conversion.
#include <cmath>
#include <limits>

inline float FloatOf(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (v > kMax) return std::numeric_limits<float>::infinity();
    if (v < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}
