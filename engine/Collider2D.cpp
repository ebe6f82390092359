/*
 * Joins a collider to its object and to Physics2D, which knows it from OnEnable until OnDisable.
 * Bounds and point tests go through WorldShape, which has the subclass rebuild the outline from
 * the current transform, so moving the object needs no notification.
 */
#include "engine/Collider2D.h"

#include "engine/Physics2D.h"
#include "engine/Rigidbody2D.h"
#include "engine/SceneObject.h"

namespace VornEngine {

Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (SceneObject* o = sceneObject(); o; o = o->parent())
        if (auto* body = o->GetComponent<Rigidbody2D>()) return body;
    return nullptr;
}

const Collider2DShape& Collider2D::WorldShape() const {
    // One buffer per collider is refilled here, so a reference from an earlier call shows the new
    // outline.
    BuildShape(shape_);
    return shape_;
}

Bounds Collider2D::bounds() const {
    const Collider2DShape& s = WorldShape();
    if (!s.valid) {
        Vector3 p = transform().position();
        return {p, {}};
    }
    Bounds b;
    // The box is flat: no thickness in z, and placed at the object's own depth.
    b.SetMinMax({s.min.x, s.min.y, 0}, {s.max.x, s.max.y, 0});
    b.center.z = transform().position().z;
    return b;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    return ShapeContains(WorldShape(), point);
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    return Physics2D::IsTouching(this, other);
}

Vector2 Collider2D::ToWorld(Vector2 local) const {
    // The offset is added before the transform, so it turns and scales with the object.
    Vector3 w = transform().TransformPoint({local.x + offset.x, local.y + offset.y, 0});
    return {w.x, w.y};
}

void Collider2D::OnEnable() {
    Physics2D::Register(this);
}

void Collider2D::OnDisable() {
    Physics2D::Unregister(this);
}

void Collider2D::CopyFrom(const Component& source, const CloneMap& map) {
    Component::CopyFrom(source, map);
    auto& from = static_cast<const Collider2D&>(source);
    isTrigger = from.isTrigger;
    usedByEffector = from.usedByEffector;
    offset = from.offset;
}

}  // namespace VornEngine
