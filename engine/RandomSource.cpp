/*
 * Steps a 64-bit linear congruential state and scrambles the value from before the step into 32
 * bits. The float methods each spend one such draw, so the order of calls decides what every
 * caller of a shared source gets.
 */
#include "engine/RandomSource.h"

#include <cmath>

#include "engine/UtcClock.h"

namespace VornEngine {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;
constexpr uint64_t kResetSeed = 0x853c49e6748fea9bULL;

}  // namespace

RandomSource::RandomSource(uint64_t seed) {
    InitState(seed);
}

void RandomSource::InitState(uint64_t seed) {
    state_ = 0;
    NextUInt();
    // The seed goes in between two steps, so that it is mixed before the first visible draw.
    state_ += seed;
    NextUInt();
}

uint32_t RandomSource::NextUInt() {
    uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    auto shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when `rot` is 0, into a shift by 0.
    return (shifted >> rot) | (shifted << ((32 - rot) & 31));
}

float RandomSource::value() {
    // 24 bits fit a float exactly, so the largest result stays below 1.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f);
}

float RandomSource::Range(float min, float max) {
    float v = min + (max - min) * value();
    // Rounding may land on max itself.
    return std::isfinite(v) && v < max ? v : min;
}

namespace {

RandomSource& SharedSource() {
    static RandomSource source(static_cast<uint64_t>(UtcClock::Now()));
    return source;
}

}  // namespace

RandomSource& RandomSource::Shared() {
    return SharedSource();
}

void RandomSource::Reset() {
    SharedSource().InitState(kResetSeed);
}

}  // namespace VornEngine
