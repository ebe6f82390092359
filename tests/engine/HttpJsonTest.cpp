// The HTTP client's JSON reader and writer: what parses and what does not, document order,
// 64-bit integers, values as text, and the writer's escapes.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "engine/Json.h"

namespace VornEngine {
namespace {

// Feeds literal texts to Json::Parse and checks the optional it returns: empty for bad input,
// otherwise a JsonValue read through members, items, at and the typed getters. The writer is
// tested by building an object with Set, comparing Json::Write's exact bytes and parsing them
// back. The last test bounds time and nesting depth with generated texts. The tests share no
// state, and each one asserts that a parse succeeded before it dereferences the result.
TEST(HttpJsonTest, RejectsWhatIsNotOneJsonText) {
    // Each text breaks one rule: nothing at all, an unclosed object, text after the value, single
    // quotes, a trailing comma, a cut-off literal, a missing colon.
    for (const char* text : {"", "{", "{\"a\":1", "{} x", "{'a':1}", "[1,]", "nul", "{\"a\" 1}"})
        EXPECT_FALSE(Json::Parse(text)) << text;
}

TEST(HttpJsonTest, KeepsOrderNumbersAndNesting) {
    auto v =
        Json::Parse(R"({"z":1,"a":{"k":[1,"x",null,true]},"big":9007199254740993,"neg":-5,"f":2.0,"z":7})");
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->isObject());
    // Six pairs are written but "z" comes twice, so five members remain.
    ASSERT_EQ(v->members().size(), 5u);
    EXPECT_EQ(v->members()[0].first, "z") << "a repeated key keeps its first place";
    EXPECT_EQ(v->at("z").asInteger(), 7) << "and its last value";
    EXPECT_EQ(v->members()[1].first, "a");
    // This is 2^53 + 1, which a double cannot hold: a reader going through double would give
    // 9007199254740992.
    EXPECT_EQ(v->at("big").asInteger(), 9007199254740993) << "64-bit integers stay exact";
    EXPECT_EQ(v->at("neg").asInteger(), -5);
    const JsonValue& k = v->at("a").at("k");
    ASSERT_TRUE(k.isArray());
    ASSERT_EQ(k.size(), 4u);
    EXPECT_TRUE(k.items()[2].isNull());
    EXPECT_FALSE(v->Has("missing"));
    // Has answers false for an absent key, while at throws instead of returning a default.
    EXPECT_THROW(v->at("missing"), std::out_of_range);
}

TEST(HttpJsonTest, NumbersReadAsTheNearestValue) {
    // Significands of twenty digits and more once wrapped around to zero inside the reader.
    struct Case {
        const char* json;
        // Integer is expected for whole digits that fit int64_t. One past the limit,
        // 9223372036854775808, becomes Number, and so does 1E+2, because it is written with an
        // exponent.
        JsonValue::Type type;
        double value;
    } cases[] = {
        {"184467440737095516159", JsonValue::Type::Number, 1.8446744073709552e20},
        {"184467440737095516158446744073709551615", JsonValue::Type::Number, 1.8446744073709552e38},
        {"-1844674407370955161599", JsonValue::Type::Number, -1.8446744073709552e21},
        {"18446744073709551615", JsonValue::Type::Number, 1.8446744073709552e19},
        {"9223372036854775807", JsonValue::Type::Integer, 9223372036854775807.0},
        {"-9223372036854775808", JsonValue::Type::Integer, -9223372036854775808.0},
        {"9223372036854775808", JsonValue::Type::Number, 9223372036854775808.0},
        {"0.1", JsonValue::Type::Number, 0.1},
        {"-0", JsonValue::Type::Integer, 0},
        {"1E+2", JsonValue::Type::Number, 100},
        {"2.2250738585072011e-308", JsonValue::Type::Number, 2.2250738585072011e-308},
        {"4.9e-324", JsonValue::Type::Number, 4.9e-324},
        {"1e-400", JsonValue::Type::Number, 0},
        {"1.7976931348623157e308", JsonValue::Type::Number, 1.7976931348623157e308},
    };
    for (const Case& c : cases) {
        // The array puts a bracket right after the number, so the reader must also stop at the
        // correct character.
        auto v = Json::Parse(std::string("[") + c.json + "]");
        ASSERT_TRUE(v) << c.json;
        ASSERT_EQ(v->items().size(), 1u);
        EXPECT_EQ(v->items()[0].type(), c.type) << c.json;
        // The comparison is exact, so a result wrong in its last bit fails. Underflow is accepted,
        // with 1e-400 reading as 0, unlike the overflow cases below.
        EXPECT_EQ(v->items()[0].asNumber(), c.value) << c.json;
    }
    // Past the largest double there is no value to give.
    for (const char* json : {"1e400", "-1e400", "[2e308]"}) EXPECT_FALSE(Json::Parse(json)) << json;
}

TEST(HttpJsonTest, ValuesAsText) {
    struct Case {
        const char* json;
        // Strings come out without quotes, null as empty text, containers as compact JSON, and a
        // whole double without its fraction.
        const char* text;
    } cases[] = {
        {R"("v1_2")", "v1_2"}, {"3", "3"},
        {"2.0", "2"},          {"1.5", "1.5"},
        {"-0.25", "-0.25"},    {"true", "true"},
        {"null", ""},          {R"({"a":[1,"b"]})", R"({"a":[1,"b"]})"},
        {"1e21", "1e+21"},     {R"("\u00e9")", "\xC3\xA9"},
    };
    for (auto& c : cases) {
        auto v = Json::Parse(c.json);
        ASSERT_TRUE(v) << c.json;
        EXPECT_EQ(v->ToText(), c.text) << c.json;
    }
}

TEST(HttpJsonTest, WriterEscapesAndRoundTrips) {
    JsonValue request = JsonValue::MakeObject();
    request.Set("cmd", "101");
    // The length counts bytes: seven single characters, the last being 0x01, then one character of
    // three UTF-8 bytes.
    request.Set("name", std::string("a\"b\\c\n\x01\xE4\xB8\xAD", 10));
    request.Set("ver", "");
    request.Set("cmd", "102");  // replaced in place
    std::string text = Json::Write(request);
    EXPECT_EQ(text, "{\"cmd\":\"102\",\"name\":\"a\\\"b\\\\c\\n\\u0001\xE4\xB8\xAD\",\"ver\":\"\"}");
    auto back = Json::Parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, request);
}

TEST(HttpJsonTest, HostileShapesEndInTimeAndWithoutCrashing) {
    // A server's answer nested a million deep overflowed the stack; a hundred thousand keys took
    // quadratic time to collect.
    struct Case {
        const char* name;
        std::string text;
        // Whether Parse must return a value; a refusal has to come back as an empty optional,
        // within the time limit too.
        bool parses;
    };
    // A depth of 2 gives "[[]]", so the text is always balanced and only its depth can make it
    // fail.
    auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    std::string keys = "{";
    for (int i = 0; i < 100'000; ++i)
        keys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    // Repeats a key that is already among the hundred thousand, so duplicate lookup is tested at
    // full size as well.
    keys += ",\"k7\":-1}";
    const Case cases[] = {
        {"nested as deep as allowed", nested(Json::kMaxDepth), true},
        {"nested one deeper", nested(Json::kMaxDepth + 1), false},
        {"nested a million deep", nested(1'000'000), false},
        {"objects nested a million deep",
         [] {
             std::string s;
             for (int i = 0; i < 1'000'000; ++i) s += "{\"a\":";
             return s + "1" + std::string(1'000'000, '}');
         }(),
         false},
        {"a hundred thousand keys", keys, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto start = std::chrono::steady_clock::now();
        auto v = Json::Parse(c.text);
        // Only the parse lies between the two clock readings; building the texts is not counted.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_EQ(v.has_value(), c.parses);
    }
    auto v = Json::Parse(keys);
    ASSERT_TRUE(v);
    // 100,001 pairs were written, and the second "k7" adds no member.
    ASSERT_EQ(v->size(), 100'000u);
    EXPECT_EQ(v->members()[7].first, "k7") << "a repeated key keeps its first place";
    EXPECT_EQ(v->at("k7").asInteger(), -1) << "and its last value";
    EXPECT_EQ(v->members().back().first, "k99999");
}

}  // namespace
}  // namespace VornEngine
