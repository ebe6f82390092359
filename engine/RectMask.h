#pragma once
// Clips the hits of the elements below it to its own rectangle: a point outside it reaches none
// of them. Needs a rectangle transform on its object; clips while active and enabled.
#include "engine/Component.h"

namespace VornEngine {

class RectMask : public Component {};

}  // namespace VornEngine
