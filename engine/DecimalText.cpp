/*
 * Turns a float or double into text in two stages: the number is reduced to a sign, a digit string
 * and a power of ten, then laid out from those digits alone. Fixed takes its digits from printf at
 * a set precision and rounds them by hand, while General takes the round-trip digits of to_chars.
 * Both go through FromScientific, which strips trailing zeros, and the layout code relies on that.
 * No state is kept between calls.
 */
#include "engine/DecimalText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace VornEngine {
namespace {

// value = 0.d1 d2 d3 ... x 10^scale, digits without trailing zeros ("0" for zero).
struct Decimal {
    bool negative = false;
    std::string digits = "0";
    int scale = 1;
};

// Parses "[-]d[.ddd]e[+-]xx".
Decimal FromScientific(std::string_view text) {
    Decimal d;
    size_t i = 0;
    if (!text.empty() && text[0] == '-') {
        d.negative = true;
        i = 1;
    }
    std::string digits;
    for (; i < text.size() && text[i] != 'e'; ++i)
        if (text[i] != '.') digits += text[i];
    int exponent = 0;
    if (i < text.size()) exponent = std::atoi(std::string(text.substr(i + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    d.digits = digits.empty() ? "0" : digits;
    // The exponent counts from behind the first digit, scale from in front of it, hence the 1:
    // "1.25e+01" gives digits 125 and scale 2, or 0.125 x 10^2.
    d.scale = exponent + 1;
    return d;
}

Decimal Significant(double value, int significant) {
    char buf[64];
    // One digit stands before the point, so the precision is one less. At 7 digits 1.005f, stored
    // slightly below 1.005, becomes 1.005000, and FixedText then sees a true tie.
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, value);
    return FromScientific(buf);
}

// A template so that a float reaches the float overload of to_chars; widened to double, 0.3f would
// need a long tail of digits to read back.
template <class F>
Decimal Shortest(F value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    return FromScientific(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

bool IsZero(const Decimal& d) {
    return d.digits == "0";
}

// Fixed-point text with `decimals` places, ties away from zero; `shift` multiplies by 10^shift.
std::string FixedText(Decimal d, int decimals, int shift) {
    // A shifted zero would print several integer digits, such as "000" for a shift of 2.
    if (IsZero(d)) {
        d.scale = 1;
        shift = 0;
    }
    int scale = d.scale + shift;
    int keep = scale + decimals;  // digits left of the rounding position
    std::string digits = d.digits;
    // The first digit lies beyond the rounding position, so the value is under half a unit and
    // becomes zero.
    if (keep < 0) {
        digits = "0";
        scale = 1;
    } else {
        bool up = keep < static_cast<int>(digits.size()) && digits[static_cast<size_t>(keep)] >= '5';
        if (keep < static_cast<int>(digits.size())) digits.resize(static_cast<size_t>(keep));
        if (up) {
            int i = static_cast<int>(digits.size()) - 1;
            // The carry runs left through nines. If it passes the first digit the number gains a
            // place: 9.99 to one decimal goes from 99 to 00 to 100, scale 2, "10.0".
            for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i) digits[static_cast<size_t>(i)] = '0';
            if (i >= 0) {
                ++digits[static_cast<size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++scale;
            }
        }
        if (digits.empty()) {
            digits = "0";
            scale = 1;
        }
    }
    // Tested after rounding, so -0.004 to two places loses its sign.
    bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::string out = d.negative && !zero ? "-" : "";
    // Integer part.
    if (scale <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < scale; ++i)
            out += i < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(i)] : '0';
    }
    if (decimals > 0) {
        out += '.';
        // A negative scale means zeros right after the point: 0.05 has scale -1, so index -1 gives
        // '0' and index 0 gives '5'.
        for (int i = scale; i < scale + decimals; ++i)
            out += i >= 0 && i < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(i)] : '0';
    }
    return out;
}

// The general form: plain digits unless the exponent is large or the value tiny.
std::string GeneralText(const Decimal& d, int precision) {
    int count = static_cast<int>(d.digits.size());
    int maxDigits = count > precision ? count : precision;
    std::string out = d.negative ? "-" : "";
    if (IsZero(d)) return out + "0";
    if (d.scale > maxDigits || d.scale < -3) {
        out += d.digits[0];
        if (count > 1) out += "." + d.digits.substr(1);
        int e = d.scale - 1;
        char buf[16];
        std::snprintf(buf, sizeof buf, "E%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
        return out + buf;
    }
    if (d.scale <= 0) return out + "0." + std::string(static_cast<size_t>(-d.scale), '0') + d.digits;
    if (d.scale >= count) return out + d.digits + std::string(static_cast<size_t>(d.scale - count), '0');
    return out + d.digits.substr(0, static_cast<size_t>(d.scale)) + "." +
           d.digits.substr(static_cast<size_t>(d.scale));
}

}  // namespace

std::string DecimalText::Fixed(float value, int decimals, int shift) {
    if (!std::isfinite(value)) value = 0;
    return FixedText(Significant(value, 7), decimals < 0 ? 0 : decimals, shift);
}

std::string DecimalText::Fixed(double value, int decimals, int shift) {
    if (!std::isfinite(value)) value = 0;
    return FixedText(Significant(value, 15), decimals < 0 ? 0 : decimals, shift);
}

std::string DecimalText::General(float value) {
    if (!std::isfinite(value)) value = 0;
    return GeneralText(Shortest(value), 9);
}

std::string DecimalText::General(double value) {
    if (!std::isfinite(value)) value = 0;
    return GeneralText(Shortest(value), 15);
}

}  // namespace VornEngine
