#pragma once
// A disc of `radius` about the collider's offset; the radius grows with the larger of the
// object's x and y scales.
#include "engine/Collider2D.h"

namespace VornEngine {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

protected:
    void BuildShape(Collider2DShape& out) const override;
    void CopyFrom(const Component& source, const CloneMap& map) override;
};

}  // namespace VornEngine
