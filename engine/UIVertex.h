#pragma once
// One vertex of a UI mesh: position, colour, two texture-coordinate channels, normal, tangent.
#include "engine/Color.h"
#include "engine/Vector.h"

namespace VornEngine {

struct UIVertex {
    Vector3 position;
    Color color;
    Vector4 uv0;
    Vector4 uv1;
    Vector3 normal{0, 0, -1};
    Vector4 tangent{1, 0, 0, -1};
};

}  // namespace VornEngine
