#include "scene/OneDecimalText.h"

#include <charconv>
#include <cmath>

std::string OneDecimalText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // A float times 10 is exact in a double, so the rounding sees the exact value.
    double tenths = std::round(static_cast<double>(value) * 10);
    bool negative = tenths < 0;
    char digits[64];
    auto [end, ec] =
        std::to_chars(digits, digits + sizeof digits, std::fabs(tenths), std::chars_format::fixed, 0);
    std::string whole(digits, ec == std::errc{} ? end : digits);
    if (whole.size() < 2) whole.insert(0, 2 - whole.size(), '0');
    std::string text = negative ? "-" : "";
    text.append(whole, 0, whole.size() - 1).append(".").append(whole, whole.size() - 1, 1);
    return text;
}
