#pragma once
// Base of the 2-D colliders: a shape on the object's plane (x, y) that the physics step tests
// for overlaps at every fixed step and the Physics2D queries look at. A collider takes part
// while it is enabled on an active object; the body that moves it is the Rigidbody2D on its
// object or the nearest parent (attachedRigidbody). Detection only: nothing is pushed apart.
//
// Main thread only. The shape is worked out from the transform whenever it is asked for.
#include <vector>

#include "engine/Bounds.h"
#include "engine/Collider2DShape.h"
#include "engine/Component.h"
#include "engine/Vector.h"

namespace VornEngine {

class Rigidbody2D;

class Collider2D : public Component {
public:
    bool isTrigger = false;
    bool usedByEffector = false;  // a PlatformEffector2D on the object filters its contacts
    Vector2 offset;               // of the shape from the object's origin, in local space

    Rigidbody2D* attachedRigidbody() const;
    // The world box around the shape (at the object's position, size 0, when it has none).
    Bounds bounds() const;
    bool OverlapPoint(Vector2 point) const;
    // Whether the last physics step found the two in contact.
    bool IsTouching(const Collider2D* other) const;

    // The outline in world space, worked out now.
    const Collider2DShape& WorldShape() const;

protected:
    // Writes the outline in world space.
    virtual void BuildShape(Collider2DShape& out) const = 0;
    Vector2 ToWorld(Vector2 local) const;
    void OnEnable() override;
    void OnDisable() override;
    void CopyFrom(const Component& source, const CloneMap& map) override;

private:
    mutable Collider2DShape shape_;
};

}  // namespace VornEngine
