#pragma once
// A canvas's scaler: the reference resolution its UI is laid out in.
#include "engine/Component.h"
#include "engine/Vector.h"

namespace VornEngine {

class UiScaler : public Component {
public:
    Vector2 designResolution{800, 600};
};

}  // namespace VornEngine
