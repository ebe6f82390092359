#pragma once
// A body that moves its object in the plane at every fixed step: by `velocity` (units per
// second) and `angularVelocity` (degrees per second about z), or to the place given to
// MovePosition and MoveRotation for the next step. No gravity and no forces: a body moves only
// as it is told. The body type decides which contacts are reported (see Physics2D.h); a Static
// body, or one that is not `simulated`, does not move.
//
// Main thread only; the physics step calls Advance.
#include <optional>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace VornEngine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    Vector2 velocity;
    float angularVelocity = 0;
    bool simulated = true;
    // A kinematic body also reports collisions with static and kinematic colliders.
    bool useFullKinematicContacts = false;

    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool k) { bodyType = k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic; }
    // Moves while simulated and not Static.
    bool moves() const { return simulated && bodyType != RigidbodyType2D::Static; }

    Vector2 position() const;
    float rotation() const;  // degrees about z
    void MovePosition(Vector2 position) { movePosition_ = position; }
    void MoveRotation(float degrees) { moveRotation_ = degrees; }

    // One fixed step of `dt` seconds. A position or rotation that would not be finite is not
    // taken.
    void Advance(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void CopyFrom(const Component& source, const CloneMap& map) override;

private:
    std::optional<Vector2> movePosition_;
    std::optional<float> moveRotation_;
};

}  // namespace VornEngine
