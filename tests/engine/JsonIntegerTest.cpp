// Values that come as a number or as numeric text, read as integers: each form either converts
// exactly or is refused; none wraps, truncates or reads as 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/Json.h"

namespace {

using VornEngine::Json;
using VornEngine::JsonValue;

// Checks JsonValue::ToInteger at both widths with one table: each row's JSON text is parsed once,
// then read as int64_t and as int32_t. An empty optional in a row means that the read must be
// refused. Doubles that JSON text cannot express are built directly in the second test.
struct Case {
    const char* fault;  // what a wrong answer would do
    std::string json;   // the value as the answer's JSON text
    std::optional<int64_t> as64;
    std::optional<int32_t> as32;
};

// Text may have blanks around it, one sign and leading zeros, but otherwise digits only. So the
// number 2.0 converts while the text "1.0" does not: a whole value is enough for a number, not for
// text.
TEST(JsonInteger, ReadsANumberOrNumericTextOrRefuses) {
    const Case cases[] = {
        {"the text \"1\" read as 0 would skip a discard check", R"("1")", 1, 1},
        {"a number", "1", 1, 1},
        {"zero", "0", 0, 0},
        {"negative text", R"("-3")", -3, -3},
        {"text with a plus sign", R"("+7")", 7, 7},
        {"text with blanks around", R"(" 12\t")", 12, 12},
        {"leading zeros", R"("007")", 7, 7},
        {"a whole double", "2.0", 2, 2},
        {"a double in exponent form", "1e3", 1000, 1000},
        {"64-bit text", R"("9007199254740993")", 9007199254740993, std::nullopt},
        {"the largest 64-bit number", "9223372036854775807", INT64_MAX, std::nullopt},
        {"the smallest 64-bit text", R"("-9223372036854775808")", INT64_MIN, std::nullopt},
        {"the largest 32-bit number", "2147483647", 2147483647, 2147483647},
        {"past 32 bits wraps if not refused", "4294967296", 4294967296, std::nullopt},
        {"below 32 bits", "-2147483649", -2147483649, std::nullopt},
        {"past 64 bits as text", R"("9223372036854775808")", std::nullopt, std::nullopt},
        {"past 64 bits as a double", "1e19", std::nullopt, std::nullopt},
        {"2^63 as a double is one past the range", "9223372036854775808.0", std::nullopt, std::nullopt},
        {"a fraction is not an integer", "1.5", std::nullopt, std::nullopt},
        {"fractional text", R"("1.0")", std::nullopt, std::nullopt},
        {"hexadecimal text", R"("0x1")", std::nullopt, std::nullopt},
        {"empty text", R"("")", std::nullopt, std::nullopt},
        {"blank text", R"("  ")", std::nullopt, std::nullopt},
        {"a sign alone", R"("-")", std::nullopt, std::nullopt},
        {"two signs", R"("+-1")", std::nullopt, std::nullopt},
        {"a blank inside", R"("1 2")", std::nullopt, std::nullopt},
        {"words", R"("yes")", std::nullopt, std::nullopt},
        {"digits then words", R"("1a")", std::nullopt, std::nullopt},
        {"true is no number", "true", std::nullopt, std::nullopt},
        {"null", "null", std::nullopt, std::nullopt},
        {"an array", "[1]", std::nullopt, std::nullopt},
        {"an object", R"({"a":1})", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        auto v = Json::Parse(c.json);
        // Every row is valid JSON, so a refusal seen below comes from ToInteger and not from the
        // parser.
        ASSERT_TRUE(v) << c.json;
        // The limit needs care for doubles: INT64_MAX converted to double rounds up to 2^63, so a
        // plain "not greater than" test would let 9223372036854775808.0 through.
        EXPECT_EQ(v->ToInteger(), c.as64) << c.fault << ": " << c.json;
        // The same value is read again with a narrower target. Cut to 32 bits, 4294967296 would
        // become 0 and -2147483649 would become 2147483647, both plausible but wrong, so the range
        // must be checked before narrowing.
        EXPECT_EQ(v->ToInteger<int32_t>(), c.as32) << c.fault << ": " << c.json;
    }
}

// JSON has no literal for NaN or infinity, so these values are made through the JsonValue
// constructor. Casting them to an integer is undefined in C++, which means the refusal has to come
// before any cast.
TEST(JsonInteger, NotFiniteDoublesAreRefused) {
    for (double d :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        EXPECT_EQ(JsonValue(d).ToInteger(), std::nullopt) << d;
}

}  // namespace
