// Local time text on the injectable clock, the seedable random source and the template folders.
#include <gtest/gtest.h>

#include <set>

#include "engine/Engine.h"
#include "engine/RandomSource.h"
#include "engine/SceneTemplate.h"
#include "engine/TemplateFolders.h"
#include "engine/UtcClock.h"

using namespace VornEngine;

namespace {

// Covers three engine services that tests can make repeatable: time text, random numbers and
// template folders. Times are ticks counted from the first day of year 1, and the helpers here
// turn Unix seconds into them. The clock offset, the shared random source and the folders outlive
// a single call, so the tests put them back or call Engine::Reset around their use.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr int64_t kHour = 3600 * UtcClock::kTicksPerSecond;

// Negative seconds give times before 1970: Unix(-1) is the last second of 1969.
int64_t Unix(int64_t seconds) {
    return kUnixEpochTicks + seconds * UtcClock::kTicksPerSecond;
}

}  // namespace

// 1798761600 is midnight UTC on 1 January 2027, so the first row is 12:34:05, with the seconds
// left out by its format. Format takes ticks directly, so no clock or offset is involved.
TEST(LocalTimeTest, FormatsEachFieldWithLeadingZeros) {
    struct Case {
        int64_t ticks;
        const char* format;
        const char* text;
        const char* fault;
    } cases[] = {
        {Unix(1798761600 + 12 * 3600 + 34 * 60 + 5), "yyyy年MM月dd日HH时mm分", "2027年01月01日12时34分",
         "the fields of the test's heading, other bytes kept"},
        {Unix(951782400), "yyyy-MM-dd", "2000-02-29", "a leap day"},
        {Unix(-1), "yyyy-MM-dd HH:mm:ss", "1969-12-31 23:59:59", "a second before the epoch rounds down"},
        {0, "yyyy/MM/dd", "0001/01/01", "the first tick"},
        {Unix(86399), "H m s y M d", "H m s y M d", "single letters are text"},
    };
    for (auto& c : cases) EXPECT_EQ(UtcClock::Format(c.ticks, c.format), c.text) << c.fault;
}

TEST(LocalTimeTest, LocalTimeAddsTheOffsetToTheVirtualClock) {
    // The clock stands at 23:30 UTC on 1 January 2027. Eight hours more is 07:30 the next day;
    // five hours less is 18:30 on the same day.
    VirtualUtcClock clock(Unix(1798761600 + 23 * 3600 + 30 * 60));
    UtcClock::SetLocalOffset(8 * kHour);
    EXPECT_EQ(UtcClock::FormatLocalNow("yyyy-MM-dd HH:mm"), "2027-01-02 07:30")
        << "the offset crosses midnight";
    UtcClock::SetLocalOffset(-5 * kHour);
    EXPECT_EQ(UtcClock::FormatLocalNow("dd HH"), "01 18");
    // Advance takes seconds, not ticks: 3600 moves local time from 18:30 to 19:30.
    clock.Advance(3600);
    EXPECT_EQ(UtcClock::FormatLocalNow("HH:mm"), "19:30") << "it follows the clock";
    // The offset is set on the class, not on this clock, so it would otherwise stay in force for
    // later tests.
    UtcClock::SetLocalOffset(std::nullopt);
}

TEST(RandomSourceTest, TheSameSeedGivesTheSameSequenceWithinTheRange) {
    RandomSource a(42), b(42), c(43);
    bool differs = false;
    std::set<float> seen;
    for (int i = 0; i < 1000; ++i) {
        float x = a.Range(-1, 1);
        EXPECT_EQ(x, b.Range(-1, 1));
        // Once a difference is found, the short circuit stops drawing from c; one differing value
        // is enough. a and b are drawn in every round, so they stay in step.
        differs = differs || x != c.Range(-1, 1);
        EXPECT_GE(x, -1.0f);
        EXPECT_LT(x, 1.0f);
        seen.insert(x);
    }
    EXPECT_TRUE(differs) << "another seed, another sequence";
    // Leaves room for a few repeated floats among 1000 draws, but fails a source that cycles early
    // or sticks.
    EXPECT_GT(seen.size(), 990u);
    a.InitState(42);
    RandomSource fresh(42);
    EXPECT_EQ(a.NextUInt(), fresh.NextUInt()) << "InitState starts the sequence again";
    EXPECT_EQ(a.Range(3, 3), 3.0f);
    EXPECT_EQ(a.Range(5, 2), 5.0f) << "a range out of order gives its minimum";

    // The first reset gives a known starting point, since earlier draws may have moved the shared
    // source on.
    Engine::Reset();
    float first = RandomSource::Shared().value();
    Engine::Reset();
    EXPECT_EQ(RandomSource::Shared().value(), first) << "the engine reset reseeds the shared source";
}

// "b" is added before "a", so the result shows the order of adding and not of names. The null
// template does not appear in the result, and an unknown folder gives an empty list.
TEST(TemplateFoldersTest, LoadsAFoldersTemplatesInOrderUntilTheReset) {
    Engine::Reset();
    TemplateFolders::Add("ef", std::make_shared<SceneTemplate>("b", TemplateNode{"b", true, {}}));
    TemplateFolders::Add("ef", std::make_shared<SceneTemplate>("a", TemplateNode{"a", true, {}}));
    TemplateFolders::Add("other", std::make_shared<SceneTemplate>("c", TemplateNode{"c", true, {}}));
    TemplateFolders::Add("ef", nullptr);
    auto ef = TemplateFolders::LoadAll("ef");
    ASSERT_EQ(ef.size(), 2u);
    EXPECT_EQ(ef[0]->name(), "b");
    EXPECT_EQ(ef[1]->name(), "a");
    EXPECT_TRUE(TemplateFolders::LoadAll("none").empty());
    Engine::Reset();
    EXPECT_TRUE(TemplateFolders::LoadAll("ef").empty());
}
