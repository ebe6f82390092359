// Numbers as decimal text: ties go away from zero after the significant digits a float or a
// double is shown with, no "-0", and nothing that is not finite reaches the text.
#include "engine/DecimalText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using VornEngine::DecimalText;

TEST(DecimalText, FixedPlacesRoundTiesAwayFromZero) {
    const float nanf = std::numeric_limits<float>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* fault;
        std::string got;
        std::string text;
    };
    // Rounding looks at the digits a value is shown with, not at its exact binary value. The
    // double 2.675 is stored slightly below the tie, but its 15 digits read 2.67500000000000, so
    // it becomes 2.68. For 1.005f seven digits count, which is why floats must not be widened to
    // double first. The row with a third argument moves the point: 0.125 by two places is 12.5,
    // then 13.
    const Case cases[] = {
        {"an exact tie goes up", DecimalText::Fixed(0.125, 2), "0.13"},
        {"a negative tie goes down", DecimalText::Fixed(-0.125, 2), "-0.13"},
        {"a tie hidden below the 15th digit of a double", DecimalText::Fixed(2.675, 2), "2.68"},
        {"a tie hidden below the 7th digit of a float", DecimalText::Fixed(1.005f, 2), "1.01"},
        {"just below a tie stays", DecimalText::Fixed(2.344999, 2), "2.34"},
        {"a carry through every digit", DecimalText::Fixed(9.995, 2), "10.00"},
        {"no places: a half goes up", DecimalText::Fixed(0.5, 0), "1"},
        {"no places: a negative half goes down", DecimalText::Fixed(-0.5f, 0), "-1"},
        {"a negative that rounds to zero has no sign", DecimalText::Fixed(-0.004, 2), "0.00"},
        {"zero", DecimalText::Fixed(0.0f, 2), "0.00"},
        {"a shift by two places (percentages)", DecimalText::Fixed(0.125f, 0, 2), "13"},
        {"a large float keeps its whole part", DecimalText::Fixed(3e9f, 2), "3000000000.00"},
        {"a tiny value is zero", DecimalText::Fixed(1e-30, 2), "0.00"},
        {"negative places count as none", DecimalText::Fixed(2.5, -3), "3"},
        {"NaN is shown as zero", DecimalText::Fixed(nanf, 2), "0.00"},
        {"infinity is shown as zero", DecimalText::Fixed(-inf, 2), "0.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.text) << c.fault;
    // 1e300 has 301 digits before the point; the point and one decimal make 303 characters. A
    // fixed buffer sized for ordinary numbers would not hold it.
    EXPECT_EQ(DecimalText::Fixed(1e300, 1).size(), 303u) << "a huge double is written out, not cut";
}

TEST(DecimalText, GeneralFormIsTheShortestThatReadsBack) {
    EXPECT_EQ(DecimalText::General(0.3f), "0.3") << "not 0.300000012";
    EXPECT_EQ(DecimalText::General(0.1), "0.1");
    // Large values switch to an exponent, written with a capital E and a sign.
    EXPECT_EQ(DecimalText::General(1e10f), "1E+10");
    EXPECT_EQ(DecimalText::General(std::nan("")), "0");
}

}  // namespace
