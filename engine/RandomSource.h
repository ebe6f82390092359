#pragma once
// A seedable source of pseudo-random numbers (PCG32): the same seed gives the same sequence on
// every platform. Not for secrets (SecureRandom is). `Shared` is the engine's own, seeded from
// the clock on first use; the engine reset gives it a fixed seed. Main thread only.
#include <cstdint>

namespace VornEngine {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0);
    void InitState(uint64_t seed);

    uint32_t NextUInt();
    // Uniform in [0, 1).
    float value();
    // Uniform in [min, max) (min when they are equal or not in order).
    float Range(float min, float max);

    static RandomSource& Shared();
    static void Reset();

private:
    uint64_t state_ = 0;
};

}  // namespace VornEngine
