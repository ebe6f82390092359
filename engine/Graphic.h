#pragma once
// A UI element that is drawn. The event system hits only graphics whose raycastTarget is set
// (on an active and enabled component with a rectangle transform). Its colour tints what it draws.
#include "engine/CloneMap.h"
#include "engine/Color.h"
#include "engine/Component.h"

namespace VornEngine {

class Graphic : public Component {
public:
    bool raycastTarget = true;
    Color color;

protected:
    void CopyFrom(const Component& source, const CloneMap& map) override {
        Component::CopyFrom(source, map);
        raycastTarget = static_cast<const Graphic&>(source).raycastTarget;
        color = static_cast<const Graphic&>(source).color;
    }
};

}  // namespace VornEngine
