// The base library's dates and addresses, and the way scripts use them.
#include <gtest/gtest.h>

#include "engine/DateTime.h"
#include "engine/Uri.h"
#include "engine/UtcClock.h"
#include "engine/lua/EngineBindings.h"
#include "tests/testkit/LuaFixture.h"

namespace {

using VornEngine::DateTime;
using VornEngine::Uri;

// Exercises calendar arithmetic, address parsing and their exposure to scripts. The plain tests
// build DateTime and Uri values in C++ and compare each part with a table or a literal, going both
// from parts to ticks and from ticks to parts. The fixture test registers the engine bindings in
// its Lua state first, then evaluates short scripts and compares their results as text, where a
// leading "!" marks a script that failed.
TEST(DateTimeTest, PartsAndTicksAgree) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
        // Ticks are 100 ns long and count from 0001-01-01, so one millisecond is 10,000 ticks and
        // 250 ms adds 2,500,000.
        int64_t ticks;
        // Sunday is 0: 1970-01-01 was a Thursday, hence 4.
        int dayOfWeek;
    } cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0, 1},
        {1970, 1, 1, 0, 0, 0, 0, 621'355'968'000'000'000, 4},
        {2000, 2, 29, 12, 30, 15, 250, 630'874'242'152'500'000, 2},
        {2027, 1, 1, 17, 8, 28, 0, 639'344'201'080'000'000, 5},
        {9999, 12, 31, 23, 59, 59, 999, 3'155'378'975'999'990'000, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        auto d = DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->ticks, c.ticks);
        // The way back starts from the table's ticks, not from d, so two conversions with matching
        // errors cannot hide each other.
        DateTime back{c.ticks};
        EXPECT_EQ(back.year(), c.y);
        EXPECT_EQ(back.month(), c.mo);
        EXPECT_EQ(back.day(), c.d);
        EXPECT_EQ(back.hour(), c.h);
        EXPECT_EQ(back.minute(), c.mi);
        EXPECT_EQ(back.second(), c.s);
        EXPECT_EQ(back.millisecond(), c.ms);
        EXPECT_EQ(back.dayOfWeek(), c.dayOfWeek);
    }
}

TEST(DateTimeTest, PartsOutOfRangeAndEdgesOfTheCalendar) {
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
    EXPECT_TRUE(DateTime::FromParts(2024, 2, 29));
    // A century year is a leap year only when 400 divides it, so 1900 fails although 4 divides it.
    EXPECT_FALSE(DateTime::FromParts(1900, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(2024, 13, 1));
    EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
    EXPECT_FALSE(DateTime::FromParts(2024, 1, 1, 24));
    EXPECT_FALSE(DateTime{0}.AddSeconds(-1));
    EXPECT_FALSE(DateTime{DateTime::kMaxTicks}.AddSeconds(1));
    // C++ leaves the conversion of infinity to an integer undefined, so the range must be settled
    // while the value is still a double.
    EXPECT_FALSE(DateTime{0}.AddSeconds(std::numeric_limits<double>::infinity()));
    // One second carries through every field, from seconds up to the year.
    EXPECT_EQ(DateTime::FromParts(2024, 12, 31, 23, 59, 59)->AddSeconds(1)->ToString(), "2025-01-01 00:00:00");
    EXPECT_EQ(DateTime::FromParts(2024, 3, 5, 7, 8, 9, 42)->ToString("dd/MM/yyyy HH.mm.ss.fff"),
              "05/03/2024 07.08.09.042");
}

TEST(UriTest, AbsoluteAddressesSplitIntoTheirParts) {
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        // A scheme without an explicit port gets its default, such as 80 for http; -1 means that
        // there is no port, as with file.
        int port;
        const char* path;
        const char* query;
        // The normalised form: host in lower case, an empty path written as "/", a default port
        // dropped, user info and fragment kept.
        const char* absolute;
    } cases[] = {
        {"http://Example.COM/a/b?x=1#top", "http", "example.com", 80, "/a/b", "?x=1", "http://example.com/a/b?x=1#top"},
        {"https://cdn.test:8443", "https", "cdn.test", 8443, "/", "", "https://cdn.test:8443/"},
        {"HTTPS://u:p@h:443/x", "https", "h", 443, "/x", "", "https://u:p@h/x"},
        {"ws://[::1]:9000/s", "ws", "[::1]", 9000, "/s", "", "ws://[::1]:9000/s"},
        {"file:///data/x.txt", "file", "", -1, "/data/x.txt", "", "file:///data/x.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto uri = Uri::Parse(c.text);
        ASSERT_TRUE(uri);
        EXPECT_EQ(uri->scheme(), c.scheme);
        EXPECT_EQ(uri->host(), c.host);
        EXPECT_EQ(uri->port(), c.port);
        EXPECT_EQ(uri->path(), c.path);
        EXPECT_EQ(uri->query(), c.query);
        EXPECT_EQ(uri->absoluteUri(), c.absolute);
    }
    // Each entry breaks one rule, for example 99999 exceeds the highest port, 65535, and "1http"
    // starts its scheme with a digit.
    for (const char* bad : {"", "example.com/a", "://x", "http://", "http://h:99999/", "http://h:8a/", "http://a b/",
                            "1http://h/", "http://[::1/"})
        EXPECT_FALSE(Uri::Parse(bad)) << bad;
    EXPECT_EQ(Uri::EscapeDataString("a b/c~"), "a%20b%2Fc~");
    // Lower-case hex digits decode too, while the malformed "%zz" and the cut-off "%4" pass
    // through unchanged.
    EXPECT_EQ(Uri::UnescapeDataString("a%20b%2fc%zz%4"), "a b/c%zz%4");
}

class BaseLibraryLuaTest : public VornTest::LuaFixture {
protected:
    void SetUp() override { VornEngine::Lua::RegisterEngineBindings(lua); }
};

TEST_F(BaseLibraryLuaTest, ScriptsUseThemAsValuesAndReferences) {
    // Scripts read noon on 2027-01-01 as the current time, which makes the date expected from
    // AddDays(1) a fixed one.
    VornEngine::VirtualUtcClock clock(DateTime::FromParts(2027, 1, 1, 12)->ticks);
    EXPECT_EQ(VornTest::LuaEval(lua, "local d = host.Vorn.DateTime.UtcNow() "
                                     "local later = d:AddSeconds(90.5) "
                                     "return later - d, d < later, later:ToString('HH:mm:ss.fff')"),
              "90.5");
    EXPECT_EQ(VornTest::LuaEval(lua, "return host.Vorn.DateTime.UtcNow():AddDays(1):ToString('yyyy-MM-dd')"),
              "2027-01-02");
    EXPECT_EQ(VornTest::LuaRun(lua, "return host.Vorn.DateTime.New(2023, 2, 29)").substr(0, 1), "!");
    // A list is one object on both sides; indices count from 0.
    EXPECT_EQ(VornTest::LuaEval(lua, "local l = host.Vorn.IntList.New() l:Add(5) l:Add(7) local m = l "
                                     "m:Set(0, 6) return l:Get(0) + l.Count * 100"),
              "206");
    EXPECT_EQ(VornTest::LuaRun(lua, "return host.Vorn.IntList.New():Get(0)").substr(0, 1), "!");
    EXPECT_EQ(VornTest::LuaEval(lua, "local seen local c = host.Vorn.StringCallback.New(function(s) seen = s end) "
                                     "c:Invoke('hi') return seen"),
              "hi");
    EXPECT_EQ(VornTest::LuaEval(lua, "return host.Vorn.Uri.New('http://h:81/p?q').port"), "81");
    // TryCreate answers a bad address with nil, so a script can test the result without catching
    // an error.
    EXPECT_EQ(VornTest::LuaEval(lua, "return host.Vorn.Uri.TryCreate('nope')"), "nil");
    // Two vectors built separately with equal parts are equal by value but are not the same
    // reference.
    EXPECT_EQ(VornTest::LuaEval(lua, "local v = host.VornEngine.Vector3.New(1, 2, 3) "
                                     "return tostring(host.Vorn.Object.Equals(v, host.VornEngine.Vector3.New(1, 2, 3))) "
                                     ".. tostring(host.Vorn.Object.ReferenceEquals(v, host.VornEngine.Vector3.New(1, 2, 3)))"),
              "truefalse");
}

}  // namespace
