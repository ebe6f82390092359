#pragma once
// Game time as the frame loop advances it.
#include <cstdint>

#include "engine/Engine.h"

namespace VornEngine {

struct Time {
    static float deltaTime() { return Engine::Get().deltaTime(); }
    static double time() { return Engine::Get().time(); }
    static int64_t frameCount() { return Engine::Get().frameCount(); }
    static float fixedDeltaTime() { return Engine::Get().fixedDeltaTime(); }
    static double fixedTime() { return Engine::Get().fixedTime(); }
};

}  // namespace VornEngine
