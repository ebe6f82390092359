/*
 * Supplies the current time in ticks of 100 nanoseconds, shifts it to local time and formats it.
 * Now asks a replaceable source if one is set, and otherwise a clock anchored once to the system
 * time; one mutex guards both the source and the fixed local offset.
 */
#include "engine/UtcClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace VornEngine {
namespace {

// Ticks between 0001-01-01 and 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

int64_t ProductionNow() {
    using namespace std::chrono;
    // Both anchors are taken at the first call. Later times add steady-clock progress, so setting
    // the system clock afterwards does not make time jump.
    static const int64_t anchorUtc =
        kUnixEpochTicks + duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
    static const auto anchorSteady = steady_clock::now();
    return anchorUtc + duration_cast<nanoseconds>(steady_clock::now() - anchorSteady).count() / 100;
}

std::mutex sourceMutex;
std::function<int64_t()>& source() {
    static std::function<int64_t()> s;
    return s;
}

}  // namespace

int64_t UtcClock::Now() {
    // Copied under the lock and called outside it, so a source may call back into UtcClock without
    // locking the mutex twice.
    std::function<int64_t()> s;
    {
        std::lock_guard lock(sourceMutex);
        s = source();
    }
    return s ? s() : ProductionNow();
}

void UtcClock::SetSource(std::function<int64_t()> s) {
    std::lock_guard lock(sourceMutex);
    source() = std::move(s);
}

namespace {

std::optional<int64_t> localOffset;

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    // Years are counted from 1 March here, which puts the leap day last. Day 0 becomes 719468: era
    // 4, yoe 369, doy 306, mp 10, giving day 1, month 1 and year 369 + 1600 + 1 = 1970.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

int64_t FloorDiv(int64_t a, int64_t b) {
    // C++ division rounds towards zero; this rounds down, so second -1 falls on day -1 at 86399
    // seconds, 23:59:59.
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

}  // namespace

void UtcClock::SetLocalOffset(std::optional<int64_t> ticks) {
    std::lock_guard lock(sourceMutex);
    localOffset = ticks;
}

int64_t UtcClock::ToLocal(int64_t utcTicks) {
    {
        std::lock_guard lock(sourceMutex);
        if (localOffset) return utcTicks + *localOffset;
    }
    std::time_t t = static_cast<std::time_t>(FloorDiv(utcTicks - kUnixEpochTicks, kTicksPerSecond));
    std::tm local{};
    // A time the system cannot convert stays in UTC.
    if (!localtime_r(&t, &local)) return utcTicks;
    return utcTicks + static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

std::string UtcClock::Format(int64_t ticks, std::string_view format) {
    const int64_t seconds = FloorDiv(ticks - kUnixEpochTicks, kTicksPerSecond);
    const int64_t days = FloorDiv(seconds, 86400);
    const int64_t inDay = seconds - days * 86400;
    int64_t year;
    int month, day;
    CivilFromDays(days, year, month, day);
    struct Field {
        std::string_view token;
        int64_t value;
        int width;
    } const fields[] = {{"yyyy", year, 4},       {"MM", month, 2},           {"dd", day, 2},
                        {"HH", inDay / 3600, 2}, {"mm", inDay / 60 % 60, 2}, {"ss", inDay % 60, 2}};
    std::string out;
    for (size_t i = 0; i < format.size();) {
        bool replaced = false;
        // Tokens match anywhere and by case: "MM" is the month, "mm" the minute. Other text is
        // copied, a lone "M" too.
        for (const Field& f : fields)
            if (format.substr(i, f.token.size()) == f.token) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%0*lld", f.width, static_cast<long long>(f.value));
                out += buf;
                i += f.token.size();
                replaced = true;
                break;
            }
        if (!replaced) out += format[i++];
    }
    return out;
}

VirtualUtcClock::VirtualUtcClock(int64_t start) : ticks_(start) {
    // The source reads ticks_ through this at each call, so the destructor has to take it out;
    // that brings back the default clock, not an earlier source.
    UtcClock::SetSource([this] { return ticks_; });
}

VirtualUtcClock::~VirtualUtcClock() {
    UtcClock::SetSource(nullptr);
}

}  // namespace VornEngine
