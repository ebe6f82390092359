#pragma once
// The null test for engine objects that the scripts use.
#include "engine/Object.h"

struct VornEngineObjectExtention {
    // True when o is absent or destroyed.
    static bool IsNull(const VornEngine::Object* o) { return !o || o->IsDestroyed(); }
};
