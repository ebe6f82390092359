/*
 * Moves an object's transform one fixed step at a time, and is registered with Physics2D between
 * OnEnable and OnDisable. A target from MovePosition or MoveRotation replaces the matching
 * velocity for a single Advance and is then cleared, even if it was not finite.
 */
#include "engine/Rigidbody2D.h"

#include <cmath>

#include "engine/Physics2D.h"
#include "engine/Transform.h"

namespace VornEngine {

Vector2 Rigidbody2D::position() const {
    Vector3 p = transform().position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return transform().eulerAngles().z;
}

void Rigidbody2D::Advance(float dt) {
    if (!moves()) {
        // Targets given while the body cannot move are dropped, so it does not jump to them later.
        movePosition_.reset();
        moveRotation_.reset();
        return;
    }
    Transform& t = transform();
    Vector3 p = t.position();
    // With x 2, velocity.x 3 and dt 0.02 the new x is 2.06; a target ignores dt.
    Vector2 to = movePosition_ ? *movePosition_ : Vector2{p.x, p.y} + velocity * dt;
    if (std::isfinite(to.x) && std::isfinite(to.y) && (to.x != p.x || to.y != p.y))
        t.SetPosition({to.x, to.y, p.z});
    if (moveRotation_ || angularVelocity != 0) {
        Vector3 e = t.eulerAngles();
        float z = moveRotation_ ? *moveRotation_ : e.z + angularVelocity * dt;
        if (std::isfinite(z)) t.SetEulerAngles({e.x, e.y, z});
    }
    movePosition_.reset();
    moveRotation_.reset();
}

void Rigidbody2D::OnEnable() {
    Physics2D::Register(this);
}

void Rigidbody2D::OnDisable() {
    Physics2D::Unregister(this);
}

void Rigidbody2D::CopyFrom(const Component& source, const CloneMap& map) {
    Component::CopyFrom(source, map);
    auto& from = static_cast<const Rigidbody2D&>(source);
    bodyType = from.bodyType;
    velocity = from.velocity;
    angularVelocity = from.angularVelocity;
    simulated = from.simulated;
    useFullKinematicContacts = from.useFullKinematicContacts;
}

}  // namespace VornEngine
