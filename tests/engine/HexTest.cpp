// Hexadecimal text of bytes: both letter cases, the separator form, and the decoder's refusals.
#include "engine/Hex.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/SecureRandom.h"

namespace {

using VornEngine::Hex;

// Checks the conversion between bytes and hexadecimal text in both directions with tables of
// cases, whose `fault` label is printed on a mismatch. Encoding takes a letter case and a text to
// put after each pair, while Append adds one byte to an existing string. Decoding gives either the
// bytes or nothing together with the place of the first bad pair. The last test draws random keys
// and checks a rule about their first byte.
TEST(Hex, EncodesEachByteAsTwoDigits) {
    struct Case {
        const char* fault;
        std::string bytes;
        Hex::Case letters;
        std::string after;
        std::string text;
    };
    const Case cases[] = {
        {"no bytes, no text", "", Hex::Case::Lower, "", ""},
        {"high digit first, lower case", "\x01\xab\xff", Hex::Case::Lower, "", "01abff"},
        {"upper case", "\x01\xab\xff", Hex::Case::Upper, "", "01ABFF"},
        {"a byte of zero keeps both digits", std::string("\0\x10", 2), Hex::Case::Lower, "", "0010"},
        {"each pair followed by the separator", "\x0f\xf0", Hex::Case::Upper, " ", "0F F0 "},
    };
    for (const Case& c : cases) EXPECT_EQ(Hex::Encode(c.bytes, c.letters, c.after), c.text) << c.fault;
    std::string out = "%";
    Hex::Append(out, 0xC3, Hex::Case::Upper);
    EXPECT_EQ(out, "%C3");
}

TEST(Hex, DecodesPairsAndNamesTheFirstBadOne) {
    struct Case {
        const char* fault;
        std::string text;
        std::optional<std::vector<uint8_t>> bytes;
        // The bad pair's offset in characters, not its number: in "00zz11" the pair "zz" is the
        // second one but starts at character 2. It is compared only where decoding fails.
        size_t badPair = 0;
    };
    const Case cases[] = {
        {"empty text", "", std::vector<uint8_t>{}},
        {"either letter case", "0aFf", std::vector<uint8_t>{0x0A, 0xFF}},
        {"a final unpaired digit is ignored", "abc", std::vector<uint8_t>{0xAB}},
        {"a pair that is not hexadecimal", "00zz11", std::nullopt, 2},
        {"a sign is no digit", "-1", std::nullopt, 0},
        {"a blank is no digit", "0 ", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        // 99 is no case's expected offset, so a Decode that fails without setting it is noticed
        // even where 0 is expected.
        size_t bad = 99;
        EXPECT_EQ(Hex::Decode(c.text, &bad), c.bytes) << c.fault;
        if (!c.bytes) {
            EXPECT_EQ(bad, c.badPair) << c.fault;
        }
    }
}

TEST(SecureRandom, AKeyWhoseXorIsZeroHasAnOddFirstByte) {
    // Without the rule about 1 in 512 keys would break it: thousands of draws show a missing rule.
    for (int i = 0; i < 4096; ++i) {
        auto key = VornEngine::SecureRandom::Key();
        uint8_t all = 0;
        // With uniform bytes about 4096 / 256 = 16 keys would XOR to zero, and without the rule
        // some 8 of them would have an even first byte.
        for (uint8_t b : key) all ^= b;
        if (all == 0) {
            ASSERT_EQ(key[0] & 1, 1) << "draw " << i;
        }
    }
}

}  // namespace
