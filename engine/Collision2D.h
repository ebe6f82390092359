#pragma once
// What a collision event tells the component that receives it: the other collider and its body,
// the receiver's own collider and body, the contact points (world space) found by the step, and
// the other body's velocity less the receiver's (a collider without a moving body counts as
// still). Each event gets a record of its own, so a script may keep it.
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/Collider2D.h"
#include "engine/Object.h"
#include "engine/Rigidbody2D.h"

namespace VornEngine {

class Collision2D {
public:
    Handle<Collider2D> collider;       // the other
    Handle<Collider2D> otherCollider;  // the receiver's own
    Handle<Rigidbody2D> rigidbody;     // the other's body, if any
    Handle<Rigidbody2D> otherRigidbody;
    std::vector<Vector2> contacts;
    Vector2 relativeVelocity;
    bool enabled = true;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    // Throws for an index outside 0 .. contactCount() - 1.
    Vector2 GetContact(int index) const {
        if (index < 0 || index >= contactCount()) throw std::out_of_range("contact index out of range");
        return contacts[static_cast<size_t>(index)];
    }
    // The other collider's object, or nullptr once it is destroyed.
    SceneObject* sceneObject() const { return collider ? collider->sceneObject() : nullptr; }
};

}  // namespace VornEngine
