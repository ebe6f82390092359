#pragma once
// UTC time in 100 ns ticks since 0001-01-01. Monotonic in production (a steady clock anchored
// once to the system clock); tests install a virtual source.
#include <cstdint>
#include <functional>

namespace VornEngine {

class UtcClock {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static int64_t Now();
    // Replaces the source (nullptr restores the production clock).
    static void SetSource(std::function<int64_t()> source);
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
