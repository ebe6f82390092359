#pragma once
// Stepping the engine until a condition holds.
#include <functional>

namespace VornTest {

// Steps the engine's frames (of `dt` game seconds) until `done` holds; false when it still does
// not after `seconds` of real time. Network answers take real time, however the frames go.
bool StepUntil(const std::function<bool()>& done, double seconds = 5.0, float dt = 1.0f / 60);

}  // namespace VornTest
