// Named text encodings: the name table, encoding with "?" for what an encoding lacks, decoding
// with U+FFFD for what does not decode.
#include "host/TextEncoding.h"

#include <gtest/gtest.h>

#include "engine/Digest.h"

using ZVFwk::Core::TextEncoding;

namespace {

std::string Hex(const std::string& bytes) {
    return VornEngine::Digest::ToHex(bytes);
}

TextEncoding Get(const char* name) {
    auto e = TextEncoding::Find(name);
    if (!e) throw std::runtime_error(std::string("no encoding ") + name);
    return *e;
}

TEST(TextEncodingTest, FindsNamesOfTheTableWhateverTheirCase) {
    for (const char* name : {"utf-8", "UTF-8", "utf-16", "Unicode", "UTF-16BE", "BigEndianUnicode", "ASCII",
                             "GB2312", "gbk", "GB18030", "Big5", "ISO-8859-1"})
        EXPECT_TRUE(TextEncoding::Find(name)) << name;
    for (const char* name : {"", "utf8x", "utf-8 ", "latin-9", "UTF-32"})
        EXPECT_FALSE(TextEncoding::Find(name)) << name;
}

TEST(TextEncodingTest, EncodesTextInTheNamedEncoding) {
    struct Case {
        const char* encoding;
        std::string text;
        const char* hex;
    } cases[] = {
        {"utf-8", "abc", "616263"},
        {"utf-16", "abc", "610062006300"},  // little-endian, no byte-order mark
        {"unicode", "a\xF0\x9F\x98\x80", "61003dd800de"},
        {"utf-16be", "abc", "006100620063"},
        {"bigendianunicode", "\xE4\xB8\xAD", "4e2d"},
        {"ascii", "a\xC3\xA9\xE4\xB8\xAD!", "613f3f21"},  // one "?" per character ASCII lacks
        {"gb2312", "\xE4\xB8\xAD", "d6d0"},
        {"gbk", "\xE2\x82\xAC", "80"},  // code page 936 has the euro sign
        {"gb18030", "\xF0\x9F\x98\x80", "9439fc36"},
        {"big5", "\xE4\xB8\xAD", "a4a4"},
        {"iso-8859-1", "\xC3\xA9\xE4\xB8\xAD", "e93f"},
        {"utf-16", "a\xFF", "6100fdff"},  // ill-formed input reads as U+FFFD
        {"utf-8", "a\xFF", "61ff"},       // UTF-8 to UTF-8 leaves the bytes alone
        {"gbk", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(Get(c.encoding).GetBytes(c.text)), c.hex) << c.encoding;
}

TEST(TextEncodingTest, DecodesBytesAndReplacesWhatDoesNotDecode) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* encoding;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"utf-8", "abc", "abc"},
        {"utf-8",
         "a\x80"
         "b",
         "a" + fffd + "b"},
        {"utf-8", "\xE2\x82", fffd},  // truncated: one replacement
        {"utf-8", "\xF0\x9F\x98", fffd},
        {"utf-8", "\xC0\xAF", fffd + fffd},                        // overlong
        {"utf-8", "\xED\xA0\x80", fffd + fffd + fffd},             // encoded surrogate
        {"utf-8", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
        {"utf-8", "\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},               // a byte-order mark stays
        {"utf-16", std::string("a\0b\0", 4), "ab"},
        {"utf-16", std::string("a\0b", 3), "a" + fffd},  // odd byte at the end
        {"utf-16",
         std::string("\x00\xD8"
                     "a\0",
                     4),
         fffd + "a"},  // lone high surrogate
        {"utf-16",
         std::string("\xFF\xFE"
                     "a\0",
                     4),
         "\xEF\xBB\xBF"
         "a"},
        {"utf-16be", std::string("\x4E\x2D", 2), "\xE4\xB8\xAD"},
        {"ascii",
         "a\x80"
         "b",
         "a" + fffd + "b"},
        {"gbk", "\xD6\xD0", "\xE4\xB8\xAD"},
        {"gbk", "\x81 ", fffd + " "},     // bad trail byte
        {"gb2312", "x\xD6", "x" + fffd},  // ends inside a character
        {"big5", "\xA4\xA4", "\xE4\xB8\xAD"},
        {"iso-8859-1", "\xE9\x80", "\xC3\xA9\xC2\x80"},  // every byte decodes
    };
    for (const auto& c : cases)
        EXPECT_EQ(Get(c.encoding).GetString(c.bytes), c.text) << c.encoding << " " << Hex(c.bytes);
}

TEST(TextEncodingTest, TextSurvivesARoundTripThroughEveryEncoding) {
    struct Case {
        const char* encoding;
        std::string text;
    } cases[] = {
        {"utf-8", "h\xC3\xA9llo \xF0\x9F\x98\x80"},    {"utf-16", "h\xC3\xA9llo \xF0\x9F\x98\x80"},
        {"utf-16be", "h\xC3\xA9llo \xF0\x9F\x98\x80"}, {"ascii", "plain text\n"},
        {"gb2312", "\xE4\xB8\xAD\xE6\x96\x87 ok"},     {"gb18030", "\xE4\xB8\xAD \xF0\x9F\x98\x80"},
        {"big5", "\xE4\xB8\xAD\xE6\x96\x87"},          {"iso-8859-1", "caf\xC3\xA9"},
    };
    for (const auto& c : cases) {
        auto e = Get(c.encoding);
        EXPECT_EQ(e.GetString(e.GetBytes(c.text)), c.text) << c.encoding;
    }
    std::string large(100000, 'x');  // longer than one conversion buffer
    large += "\xE4\xB8\xAD";
    EXPECT_EQ(Get("gbk").GetString(Get("gbk").GetBytes(large)), large);
}

}  // namespace
