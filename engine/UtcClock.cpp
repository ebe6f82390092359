#include "engine/UtcClock.h"

#include <chrono>
#include <mutex>

namespace VornEngine {
namespace {

// Ticks between 0001-01-01 and 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

int64_t ProductionNow() {
    using namespace std::chrono;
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

VirtualUtcClock::VirtualUtcClock(int64_t start) : ticks_(start) {
    UtcClock::SetSource([this] { return ticks_; });
}

VirtualUtcClock::~VirtualUtcClock() {
    UtcClock::SetSource(nullptr);
}

}  // namespace VornEngine
