#pragma once
// A date and time as 100 ns ticks since 0001-01-01 00:00 of the proleptic Gregorian calendar,
// the unit of UtcClock. A value type: no time zone of its own; Now is the UTC clock shifted by
// the machine's offset from UTC at that moment.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VornEngine {

struct DateTime {
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    static constexpr int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;  // 9999-12-31 23:59:59.9999999

    int64_t ticks = 0;

    static DateTime UtcNow();
    static DateTime Now();
    // nullopt when a part is out of its range (month 1-12, the day within its month, hour 0-23,
    // minute and second 0-59, millisecond 0-999, year 1-9999).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0);

    int year() const;
    int month() const;
    int day() const;
    int hour() const { return static_cast<int>(ticks / (3600 * kTicksPerSecond) % 24); }
    int minute() const { return static_cast<int>(ticks / (60 * kTicksPerSecond) % 60); }
    int second() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
    int millisecond() const { return static_cast<int>(ticks / 10'000 % 1000); }
    // 0 for Sunday to 6 for Saturday.
    int dayOfWeek() const { return static_cast<int>((ticks / kTicksPerDay + 1) % 7); }

    // nullopt when the result leaves the calendar's range or `seconds` is not finite.
    std::optional<DateTime> AddSeconds(double seconds) const;

    // "yyyy-MM-dd HH:mm:ss" by default. In `format`, yyyy, MM, dd, HH, mm, ss and fff are the
    // parts with leading zeros; any other character stands as it is.
    std::string ToString(std::string_view format = "yyyy-MM-dd HH:mm:ss") const;

    friend bool operator==(DateTime a, DateTime b) { return a.ticks == b.ticks; }
    friend bool operator<(DateTime a, DateTime b) { return a.ticks < b.ticks; }
};

}  // namespace VornEngine
