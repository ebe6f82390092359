/*
 * Steps frames against a deadline on the real clock, testing the condition first, so one that
 * already holds costs no frame.
 */
#include "tests/testkit/StepUntil.h"

#include <chrono>

#include "engine/Engine.h"

namespace VornTest {

bool StepUntil(const std::function<bool()>& done, double seconds, float dt) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        VornEngine::Engine::Get().Step(dt);
    }
    return true;
}

}  // namespace VornTest
