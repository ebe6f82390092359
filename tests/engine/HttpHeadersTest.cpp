// The parsers of an answer's head: status codes that overflow or hold other characters, header
// lines, and Content-Range values that are not three decimals.
#include "engine/HttpHeaders.h"

#include <gtest/gtest.h>

#include <string>

namespace VornEngine {
namespace {

// Feeds literal lines to the parsers of a response head and checks what each takes out, with no
// network involved. A status line gives a code and a message, a header line a name and value, and
// a Content-Range its first byte, last byte and total. Malformed text is reported through the
// result, as code 0 or an empty optional. The parsers judge form alone: whether a range fits its
// total is left to the caller.
TEST(HttpHeadersTest, StatusCodeIsThreeDigitsOrNone) {
    struct Case {
        const char* line;
        int code;
        const char* message;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\n", 200, "OK"},
        {"HTTP/1.1 206 Partial Content", 206, "Partial Content"},
        {"HTTP/2 404", 404, ""},
        {"HTTP/1.1 503  Busy \r\n", 503, "Busy"},
        {"HTTP/1.1 99999999999999999999 Big", 0, "Big"},  // once a signed overflow
        {"HTTP/1.1 2x0 Mixed", 0, "Mixed"},               // once read as 20
        {"HTTP/1.1 2000 Long", 0, "Long"},
        {"HTTP/1.1 20 Short", 0, "Short"},
        {"HTTP/1.1 022 Lead", 0, "Lead"},
        {"HTTP/1.1 -20 Sign", 0, "Sign"},
        {"HTTP/1.1", 0, ""},
        {"HTTP/1.1 ", 0, ""},
    };
    for (const Case& c : cases) {
        HttpHeaders::StatusLine status = HttpHeaders::ParseStatusLine(c.line);
        EXPECT_EQ(status.code, c.code) << c.line;
        EXPECT_EQ(status.message, c.message) << c.line;
    }
}

TEST(HttpHeadersTest, HeaderLinesSplitAtTheFirstColon) {
    auto h = HttpHeaders::ParseHeaderLine("Content-Range:  bytes 0-1/2 \r\n");
    // Blanks around the value and the line ending are cut off, while the blank inside "bytes
    // 0-1/2" stays.
    ASSERT_TRUE(h);
    EXPECT_EQ(h->first, "Content-Range");
    EXPECT_EQ(h->second, "bytes 0-1/2");
    // The value has colons of its own; splitting at the first one alone keeps the scheme and the
    // port whole.
    h = HttpHeaders::ParseHeaderLine("Location: http://h:80/x");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->second, "http://h:80/x");
    // A lone colon still counts as a header line, with an empty name. Only a line without a colon
    // is refused.
    h = HttpHeaders::ParseHeaderLine(":");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->first, "");
    EXPECT_FALSE(HttpHeaders::ParseHeaderLine("no colon here"));
}

TEST(HttpHeadersTest, ContentRangeIsThreeDecimalsOrNone) {
    struct Case {
        const char* value;
        bool valid;
        // A total of -1 stands for "*", a length the server leaves open. The largest total taken
        // is 9223372036854775807, the top of int64_t; one more is refused instead of wrapping
        // round.
        int64_t first = 0, last = 0, total = 0;
    } cases[] = {
        {"bytes 1000-1999/2000", true, 1000, 1999, 2000},
        {"bytes 0-0/1", true, 0, 0, 1},
        {"bytes 5-9/*", true, 5, 9, -1},
        {"bytes 0-9223372036854775806/9223372036854775807", true, 0, 9223372036854775806,
         9223372036854775807},
        {"bytes 0-zz/100", false},                  // the last byte was never read
        {"bytes 0-499/100", true, 0, 499, 100},     // read as it stands: the caller sees it does not fit
        {"bytes 0-99/9223372036854775808", false},  // past 64 bits
        {"bytes -5-9/10", false},
        {"bytes +5-9/10", false},
        {"bytes */100", false},
        {"bytes 0-9/", false},
        {"bytes 0-9", false},
        {"bytes 0/9-10", false},
        {"items 0-9/10", false},
        {"", false},
    };
    for (const Case& c : cases) {
        auto range = HttpHeaders::ParseContentRange(c.value);
        // An ASSERT, because the lines below read through the optional. A value refused as
        // expected has nothing more to compare.
        ASSERT_EQ(range.has_value(), c.valid) << c.value;
        if (!range) continue;
        EXPECT_EQ(range->first, c.first) << c.value;
        EXPECT_EQ(range->last, c.last) << c.value;
        EXPECT_EQ(range->total, c.total) << c.value;
    }
}

}  // namespace
}  // namespace VornEngine
