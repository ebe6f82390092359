/*
 * Runs the 2-D step and answers queries over one static World. Simulate moves the bodies, lists
 * the valid colliders as entries, sweeps them for overlapping pairs, and compares those with the
 * previous step's contacts to queue Enter, Stay and Exit events, which Deliver then raises on both
 * sides. Contacts and events hold handles, so a collider may go away in between; the collider and
 * body lists hold plain pointers, so each must be unregistered before it is freed. The queries
 * walk the collider list directly, while IsTouching reads the stored contacts.
 */
#include "engine/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/Collider2DListener.h"
#include "engine/Collision2D.h"
#include "engine/EngineCallback.h"
#include "engine/PlatformEffector2D.h"
#include "engine/SceneObject.h"

namespace VornEngine {
namespace {

enum class Motion { None, Kinematic, Dynamic };
enum class Phase { Enter, Stay, Exit };

struct Contact {
    uint64_t key = 0;  // the pair's ranks, the lower first
    Handle<Collider2D> a, b;
    bool trigger = false;
    bool refused = false;  // by a one-way platform: no events until the two part
    bool seen = false;     // found again by this step
    std::vector<Vector2> points;
};

struct Event {
    Phase phase;
    bool trigger;
    Handle<Collider2D> a, b;
    std::vector<Vector2> points;
};

// A collider as one step sees it.
struct Entry {
    // Plain pointers are enough here: entries are rebuilt by each step and not read once callbacks
    // start.
    Collider2D* collider;
    Rigidbody2D* body;  // moving body, or nullptr
    Motion motion;
    const Collider2DShape* shape;
};

struct World {
    std::vector<Collider2D*> colliders;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Contact> contacts;  // sorted by key
    // Filled during the sweep in the order pairs are found, then sorted by key and swapped with
    // contacts.
    std::vector<Contact> next;
    std::vector<Event> events;
    std::vector<Entry> entries;
    std::vector<Vector2> points;
};

World& TheWorld() {
    static World world;
    return world;
}

// Instance ids count down from -1: the rank puts the collider made first first.
uint32_t Rank(const Collider2D* c) {
    return ~static_cast<uint32_t>(c->instanceId());
}

// Gives the same key for either argument order. Instance ids -3 and -6 have ranks 2 and 5, so both
// orders give (2 << 32) | 5.
uint64_t PairKey(const Collider2D* a, const Collider2D* b) {
    uint32_t ra = Rank(a), rb = Rank(b);
    if (ra > rb) std::swap(ra, rb);
    return (static_cast<uint64_t>(ra) << 32) | rb;
}

// Binary search, so the list must be sorted by key. The result points into the vector and is good
// only until that changes.
Contact* FindContact(std::vector<Contact>& list, uint64_t key) {
    auto it = std::lower_bound(list.begin(), list.end(), key,
                               [](const Contact& c, uint64_t k) { return c.key < k; });
    return it != list.end() && it->key == key ? &*it : nullptr;
}

// A null result makes the collider count as Motion::None, even when a body is attached but
// disabled or not moving.
Rigidbody2D* MovingBody(const Collider2D* c) {
    Rigidbody2D* body = c->attachedRigidbody();
    return body && body->activeAndEnabled() && body->moves() ? body : nullptr;
}

Vector2 VelocityOf(const Collider2D* c) {
    Rigidbody2D* body = c ? MovingBody(c) : nullptr;
    return body ? body->velocity : Vector2{};
}

Vector2 CenterOf(const Collider2D* c) {
    Vector3 m = c->bounds().center;
    return {m.x, m.y};
}

// Whether a one-way platform on either side refuses the collision at its start.
bool Refused(const Collider2D* a, const Collider2D* b) {
    // Either side may be the platform, so both orders are tried and one refusal is enough.
    // Velocity is the other's relative to the platform: falling at (0, -5) onto a still one gives
    // (0, -5).
    for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
        if (!self->usedByEffector) continue;
        auto* effector = self->sceneObject()->GetComponent<PlatformEffector2D>();
        if (!effector || !effector->activeAndEnabled()) continue;
        if (!effector->Admits(VelocityOf(other) - VelocityOf(self), CenterOf(other) - CenterOf(self)))
            return true;
    }
    return false;
}

// Sets trigger only when at least one side moves and the two do not share a body. Two Kinematic
// sides without useFullKinematicContacts report nothing unless one is a trigger.
bool Reports(const Entry& x, const Entry& y, bool& trigger) {
    if (x.body && x.body == y.body) return false;
    if (x.motion == Motion::None && y.motion == Motion::None) return false;
    trigger = x.collider->isTrigger || y.collider->isTrigger;
    if (trigger) return true;
    // Simulate gives Kinematic only to an entry with a body, so e.body needs no null check here.
    auto collides = [](const Entry& e) {
        return e.motion == Motion::Dynamic ||
               (e.motion == Motion::Kinematic && e.body->useFullKinematicContacts);
    };
    return collides(x) || collides(y);
}

// Called twice for each event with the roles swapped. If self no longer resolves, nothing is
// raised; if only other is gone, the listeners still hear the event, with null in its place.
void Deliver(const Event& e, const Handle<Collider2D>& self, const Handle<Collider2D>& other) {
    Collider2D* receiver = self.get();
    if (!receiver) return;
    SceneObject* object = receiver->sceneObject();
    // Listeners are gathered as handles before any of them runs, because a callback may add or
    // destroy components. Each handle is resolved again just before its call.
    std::vector<Handle<Component>> listeners;
    for (auto& c : object->components())
        if (!c->IsDestroyed() && dynamic_cast<Collider2DListener*>(c.get())) listeners.emplace_back(c.get());
    if (listeners.empty()) return;
    std::shared_ptr<Collision2D> record;
    if (!e.trigger) {
        record = std::make_shared<Collision2D>();
        record->collider = other;
        record->otherCollider = self;
        record->rigidbody = other ? other->attachedRigidbody() : nullptr;
        record->otherRigidbody = receiver->attachedRigidbody();
        record->contacts = e.points;
        // Read at delivery, so a velocity changed by an earlier callback shows here, whereas the
        // contact points are those stored with the event.
        record->relativeVelocity = VelocityOf(other.get()) - VelocityOf(receiver);
    }
    for (auto& h : listeners) {
        Component* c = h.get();
        if (!c) continue;
        auto* l = dynamic_cast<Collider2DListener*>(c);
        Collider2D* o = other.get();
        EngineCallback::Run([&] {
            if (e.trigger) {
                if (e.phase == Phase::Enter) l->OnTriggerEnter2D(o);
                if (e.phase == Phase::Stay) l->OnTriggerStay2D(o);
                if (e.phase == Phase::Exit) l->OnTriggerExit2D(o);
            } else {
                if (e.phase == Phase::Enter) l->OnCollisionEnter2D(record);
                if (e.phase == Phase::Stay) l->OnCollisionStay2D(record);
                if (e.phase == Phase::Exit) l->OnCollisionExit2D(record);
            }
        });
    }
}

bool QueryCounts(const Collider2D* c) {
    return Physics2D::queriesHitTriggers || !c->isTrigger;
}

// Returns the first match in list order, not the nearest. An invalid probe matches nothing.
Collider2D* FirstOverlapping(const Collider2DShape& probe) {
    if (!probe.valid) return nullptr;
    for (Collider2D* c : TheWorld().colliders)
        if (QueryCounts(c) && ShapesOverlap(c->WorldShape(), probe, nullptr)) return c;
    return nullptr;
}

}  // namespace

void Physics2D::Simulate(float dt) {
    World& w = TheWorld();
    for (size_t i = 0; i < w.bodies.size(); ++i) w.bodies[i]->Advance(dt);

    w.entries.clear();
    // Shapes are read after the bodies have advanced, so the sweep tests the new positions. Each
    // entry keeps a pointer to its shape, which must stay put until the sweep ends.
    for (Collider2D* c : w.colliders) {
        const Collider2DShape& shape = c->WorldShape();
        if (!shape.valid) continue;
        Rigidbody2D* body = MovingBody(c);
        Motion motion = !body                                        ? Motion::None
                        : body->bodyType == RigidbodyType2D::Dynamic ? Motion::Dynamic
                                                                     : Motion::Kinematic;
        w.entries.push_back({c, body, motion, &shape});
    }
    // The order by left edge is what lets the inner loop stop early. If x spans 0 to 2 and later
    // entries start at 1, 2 and 5, the first two are tested and the 5 ends the loop, since
    // whatever follows starts no further left.
    std::sort(w.entries.begin(), w.entries.end(),
              [](const Entry& x, const Entry& y) { return x.shape->min.x < y.shape->min.x; });

    w.next.clear();
    w.events.clear();
    for (auto& c : w.contacts) c.seen = false;
    for (size_t i = 0; i < w.entries.size(); ++i) {
        const Entry& x = w.entries[i];
        for (size_t j = i + 1; j < w.entries.size() && w.entries[j].shape->min.x <= x.shape->max.x; ++j) {
            const Entry& y = w.entries[j];
            bool trigger = false;
            if (!Reports(x, y, trigger)) continue;
            w.points.clear();
            if (!ShapesOverlap(*x.shape, *y.shape, &w.points)) continue;
            uint64_t key = PairKey(x.collider, y.collider);
            Collider2D* lo = Rank(x.collider) < Rank(y.collider) ? x.collider : y.collider;
            Collider2D* hi = lo == x.collider ? y.collider : x.collider;
            Contact now{key, lo, hi, trigger, false, false, w.points};
            Contact* before = FindContact(w.contacts, key);
            // A contact whose kind changed is left unseen, so the loop after the sweep queues its
            // Exit while this pair enters anew.
            if (before && before->trigger == trigger) {
                before->seen = true;
                // The platform is asked only when the contact begins. Asking again would let a
                // body rising through it collide halfway, once its velocity turned downwards.
                now.refused = before->refused;
                if (!now.refused) w.events.push_back({Phase::Stay, trigger, lo, hi, w.points});
            } else {
                now.refused = !trigger && Refused(lo, hi);
                if (!now.refused) w.events.push_back({Phase::Enter, trigger, lo, hi, w.points});
            }
            w.next.push_back(std::move(now));
        }
    }
    // contacts still holds the previous step's list here, so an Exit carries the last points
    // found. A refused contact parts silently because it never raised an Enter.
    for (auto& c : w.contacts)
        if (!c.seen && !c.refused) w.events.push_back({Phase::Exit, c.trigger, c.a, c.b, c.points});
    // Key order must be restored before the swap: FindContact depends on it, both in the next step
    // and when a callback calls IsTouching.
    std::sort(w.next.begin(), w.next.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });
    std::swap(w.contacts, w.next);

    // Taken out of the world, so that nothing a callback does can change the list being walked.
    std::vector<Event> events;
    events.swap(w.events);
    for (const Event& e : events) {
        Deliver(e, e.a, e.b);
        Deliver(e, e.b, e.a);
    }
    events.clear();
    if (w.events.empty()) w.events.swap(events);  // keeps the capacity for the next step
}

// Registering twice changes nothing, which keeps a collider from being paired with itself. List
// order is also the order in which queries visit.
void Physics2D::Register(Collider2D* collider) {
    auto& list = TheWorld().colliders;
    if (std::find(list.begin(), list.end(), collider) == list.end()) list.push_back(collider);
}

void Physics2D::Unregister(Collider2D* collider) {
    // Contacts are left alone: the next Simulate no longer finds the pair and queues its Exit.
    std::erase(TheWorld().colliders, collider);
}

void Physics2D::Register(Rigidbody2D* body) {
    auto& list = TheWorld().bodies;
    if (std::find(list.begin(), list.end(), body) == list.end()) list.push_back(body);
}

void Physics2D::Unregister(Rigidbody2D* body) {
    std::erase(TheWorld().bodies, body);
}

// Drops contacts without raising exits. The entries and points buffers are left, as Simulate
// clears them before use.
void Physics2D::Reset() {
    World& w = TheWorld();
    w.contacts.clear();
    w.next.clear();
    w.events.clear();
    w.colliders.clear();
    w.bodies.clear();
    queriesHitTriggers = true;
    queriesStartInColliders = true;
}

bool Physics2D::IsTouching(const Collider2D* a, const Collider2D* b) {
    if (!a || !b || a == b) return false;
    Contact* c = FindContact(TheWorld().contacts, PairKey(a, b));
    return c && !c->refused && c->a.get() && c->b.get();
}

Collider2D* Physics2D::OverlapPoint(Vector2 point) {
    for (Collider2D* c : TheWorld().colliders)
        if (QueryCounts(c) && c->OverlapPoint(point)) return c;
    return nullptr;
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius) {
    Collider2DShape probe;
    probe.SetCircle(center, radius);
    return FirstOverlapping(probe);
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle) {
    float rad = angle * std::numbers::pi_v<float> / 180;
    float cs = std::cos(rad), sn = std::sin(rad);
    Vector2 h = size * 0.5f;
    Collider2DShape probe;
    // Corners are turned about the box's own centre, then shifted. With size (2, 4) and angle 90,
    // corner (1, 2) becomes (-2, 1) from the centre.
    for (Vector2 p : {Vector2{-h.x, -h.y}, Vector2{h.x, -h.y}, Vector2{h.x, h.y}, Vector2{-h.x, h.y}})
        probe.points.push_back({center.x + p.x * cs - p.y * sn, center.y + p.x * sn + p.y * cs});
    probe.SetPoints(Collider2DShape::Kind::Polygon);
    return FirstOverlapping(probe);
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance) {
    Vector2 dir = direction.normalized();
    // Written as a negated comparison so that a NaN distance is rejected along with negative ones.
    if (dir.sqrMagnitude() == 0 || !(distance >= 0)) return std::nullopt;
    std::optional<RaycastHit2D> best;
    for (Collider2D* c : TheWorld().colliders) {
        if (!QueryCounts(c)) continue;
        const Collider2DShape& shape = c->WorldShape();
        // Chains are exempt from the start-inside rule and are still tested against the ray.
        if (!queriesStartInColliders && shape.kind != Collider2DShape::Kind::Chain &&
            ShapeContains(shape, origin))
            continue;
        auto hit = RaycastShape(shape, origin, dir, distance);
        // Only a strictly nearer hit replaces the best, so on a tie the collider listed earlier
        // wins.
        if (!hit || (best && hit->distance >= best->distance)) continue;
        best = RaycastHit2D{c,
                            c->attachedRigidbody(),
                            hit->point,
                            hit->normal,
                            hit->distance,
                            std::isfinite(distance) && distance > 0 ? hit->distance / distance : 0};
    }
    return best;
}

}  // namespace VornEngine
