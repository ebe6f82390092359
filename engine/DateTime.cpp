#include "engine/DateTime.h"

#include <cmath>
#include <ctime>

#include "engine/UtcClock.h"

namespace VornEngine {
namespace {

// Days from 0001-01-01 to the given date (civil calendar arithmetic over 400-year eras).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    int64_t era = y / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // 0000-03-01 is day -306 of year 1
}

struct Civil {
    int64_t year;
    int month;
    int day;
};

Civil CivilFromDays(int64_t days) {
    days += 306;
    int64_t era = days / 146097;
    int64_t doe = days - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Ticks of 1970-01-01.
constexpr int64_t kUnixEpochTicks = 719'162 * DateTime::kTicksPerDay;

void AppendNumber(std::string& out, int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

}  // namespace

DateTime DateTime::UtcNow() {
    return DateTime{UtcClock::Now()};
}

DateTime DateTime::Now() {
    DateTime utc = UtcNow();
    std::time_t seconds = static_cast<std::time_t>((utc.ticks - kUnixEpochTicks) / kTicksPerSecond);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return utc;
    std::optional<DateTime> shifted = utc.AddSeconds(static_cast<double>(local.tm_gmtoff));
    return shifted ? *shifted : utc;
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    int64_t seconds = (int64_t{hour} * 60 + minute) * 60 + second;
    return DateTime{DaysFromCivil(year, month, day) * kTicksPerDay + seconds * kTicksPerSecond +
                    int64_t{millisecond} * 10'000};
}

int DateTime::year() const {
    return static_cast<int>(CivilFromDays(ticks / kTicksPerDay).year);
}
int DateTime::month() const {
    return CivilFromDays(ticks / kTicksPerDay).month;
}
int DateTime::day() const {
    return CivilFromDays(ticks / kTicksPerDay).day;
}

std::optional<DateTime> DateTime::AddSeconds(double seconds) const {
    double delta = std::round(seconds * kTicksPerSecond);
    // Whole ticks added as integers: a double holds today's tick counts only to about 100 ticks.
    if (!std::isfinite(delta) || std::fabs(delta) > static_cast<double>(kMaxTicks)) return std::nullopt;
    int64_t result = ticks + static_cast<int64_t>(delta);
    if (result < 0 || result > kMaxTicks) return std::nullopt;
    return DateTime{result};
}

std::string DateTime::ToString(std::string_view format) const {
    Civil date = CivilFromDays(ticks / kTicksPerDay);
    struct Token {
        std::string_view text;
        int64_t value;
    } tokens[] = {{"yyyy", date.year}, {"fff", millisecond()}, {"MM", date.month}, {"dd", date.day},
                  {"HH", hour()},      {"mm", minute()},       {"ss", second()}};
    std::string out;
    for (size_t i = 0; i < format.size();) {
        bool matched = false;
        for (const Token& t : tokens) {
            if (format.substr(i, t.text.size()) == t.text) {
                AppendNumber(out, t.value, static_cast<int>(t.text.size()));
                i += t.text.size();
                matched = true;
                break;
            }
        }
        if (!matched) out += format[i++];
    }
    return out;
}

}  // namespace VornEngine
