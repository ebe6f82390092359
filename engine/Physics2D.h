#pragma once
// The 2-D physics world: the colliders and bodies that are enabled on active objects, the
// contacts between them, and the queries over them.
//
// The fixed step (Engine) calls Simulate once per fixed step, on the main thread: it moves the
// bodies, then tests every pair of colliders and raises the contact events of Collider2DListener
// on both objects. A pair is tested when at least one side has a moving body (a simulated
// Rigidbody2D that is not Static) and the two are not on the same body. With a trigger on either
// side the pair reports trigger events; otherwise it reports collision events when one side is
// Dynamic, or Kinematic with useFullKinematicContacts. A contact keeps the kind it began with;
// when a collider's trigger switch changes, the old contact exits and a new one enters. Events of
// a step are raised after all of its contacts have been found, so that a script that moves,
// disables or destroys something in a callback changes the next step, not this one. Of a pair,
// the side made first hears an event first.
//
// The queries look at the colliders as they are now (not as of the last step); triggers count
// while queriesHitTriggers is set. Colliders are visited in the order they were enabled.
#include <limits>
#include <optional>

#include "engine/Collider2D.h"
#include "engine/Object.h"
#include "engine/Rigidbody2D.h"
#include "engine/Vector.h"

namespace VornEngine {

struct RaycastHit2D {
    Handle<Collider2D> collider;
    Handle<Rigidbody2D> rigidbody;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;  // distance over the ray's length; 0 for an unbounded ray
};

class Physics2D {
public:
    static inline bool queriesHitTriggers = true;
    // A ray starting inside a collider hits it at its origin; when false, such colliders are
    // passed over.
    static inline bool queriesStartInColliders = true;

    // The first collider holding the point, or nullptr.
    static Collider2D* OverlapPoint(Vector2 point);
    static Collider2D* OverlapCircle(Vector2 center, float radius);
    // A box of `size` about `center`, turned `angle` degrees.
    static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle);
    // The nearest collider along the ray within `distance`; a zero direction hits nothing.
    static std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction,
                                               float distance = std::numeric_limits<float>::infinity());
    // Whether the last step found the two in contact (a refused one-way contact does not count).
    static bool IsTouching(const Collider2D* a, const Collider2D* b);

    // Engine side.
    static void Simulate(float dt);
    static void Register(Collider2D* collider);
    static void Unregister(Collider2D* collider);
    static void Register(Rigidbody2D* body);
    static void Unregister(Rigidbody2D* body);
    // Forgets every contact and the query settings (engine reset).
    static void Reset();
};

}  // namespace VornEngine
