#pragma once
// UTC time in 100 ns ticks since 0001-01-01. Monotonic in production (a steady clock anchored
// once to the system clock); tests install a virtual source.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace VornEngine {

class UtcClock {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static int64_t Now();
    // Replaces the source (nullptr restores the production clock).
    static void SetSource(std::function<int64_t()> source);

    // Local time is UTC plus the local offset: the system time zone's at that moment, or the
    // offset set here (tests; nullopt restores the system's).
    static void SetLocalOffset(std::optional<int64_t> ticks);
    static int64_t ToLocal(int64_t utcTicks);
    // The ticks of a moment as text: "yyyy" (year), "MM" (month), "dd" (day), "HH" (hour, 24),
    // "mm" (minute), "ss" (second) are replaced, with leading zeros; every other byte is kept.
    static std::string Format(int64_t ticks, std::string_view format);
    // Format of the clock's current local time.
    static std::string FormatLocalNow(std::string_view format) { return Format(ToLocal(Now()), format); }
};

// A virtual UTC clock for tests: installs itself, advances only when told.
class VirtualUtcClock {
public:
    explicit VirtualUtcClock(int64_t start = 638'000'000'000'000'000);
    ~VirtualUtcClock();
    void Advance(double seconds) { ticks_ += static_cast<int64_t>(seconds * UtcClock::kTicksPerSecond); }
    void AdvanceTicks(int64_t ticks) { ticks_ += ticks; }
    int64_t ticks() const { return ticks_; }

private:
    int64_t ticks_;
};

}  // namespace VornEngine
