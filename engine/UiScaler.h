#pragma once
// A canvas's scaler: the reference resolution its UI is laid out in, and how the canvas's scale
// factor follows the screen (Canvas::scaleFactor): the screen's width over the reference width
// when matchWidthOrHeight is 0, its height over the reference height when it is 1, and in
// between a geometric blend of the two.
#include "engine/CloneMap.h"
#include "engine/Component.h"
#include "engine/Vector.h"

namespace VornEngine {

class UiScaler : public Component {
public:
    Vector2 designResolution{800, 600};
    float matchWidthOrHeight = 0;

protected:
    void CopyFrom(const Component& source, const CloneMap& map) override {
        Component::CopyFrom(source, map);
        auto& from = static_cast<const UiScaler&>(source);
        designResolution = from.designResolution;
        matchWidthOrHeight = from.matchWidthOrHeight;
    }
};

}  // namespace VornEngine
