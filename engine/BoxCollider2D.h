#pragma once
// A rectangle of `size` centred on the collider's offset, turned and scaled with the object.
#include "engine/Collider2D.h"

namespace VornEngine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};

protected:
    void BuildShape(Collider2DShape& out) const override;
    void CopyFrom(const Component& source, const CloneMap& map) override;
};

}  // namespace VornEngine
