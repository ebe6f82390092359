#pragma once
// Numbers as decimal text, the way the launcher's texts show them: fixed places ("0.00", "0%")
// and the general form (the shortest text that reads back as the same number). A float is taken
// to 7 and a double to 15 significant digits first, then rounded with ties away from zero, so
// 1.005f gives "1.01" and 0.125f as a percentage "13%". A value that is not finite gives the
// text of 0, so no "NaN" or infinity ever reaches the screen. Pure functions, any thread.
#include <string>

namespace VornEngine {

class DecimalText {
public:
    // value x 10^shift with `decimals` places (none when negative); "-" only when the rounded
    // text is not zero.
    static std::string Fixed(float value, int decimals, int shift = 0);
    static std::string Fixed(double value, int decimals, int shift = 0);
    // Plain digits unless the exponent is large or the value tiny: 0.3f "0.3", 1e10f "1E+10",
    // 0.00001f "1E-05".
    static std::string General(float value);
    static std::string General(double value);
};

}  // namespace VornEngine
