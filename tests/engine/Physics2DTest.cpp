// 2-D colliders: the shape tests, the contact events of the fixed steps (which pairs report,
// enter, stay, exit, the collision record, one-way platforms, changes made by callbacks) and the
// Physics2D queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/BoxCollider2D.h"
#include "engine/CircleCollider2D.h"
#include "engine/Collider2DListener.h"
#include "engine/Collision2D.h"
#include "engine/EdgeCollider2D.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/PlatformEffector2D.h"
#include "engine/PolygonCollider2D.h"
#include "engine/SceneObject.h"

namespace VornEngine {
namespace {

// The frame length handed to Step, chosen so that a frame runs one fixed step. A velocity of 5
// therefore moves a body 0.1 per step.
constexpr float kStep = 0.02f;

// Notes every contact event as "<object>.<event>:<other object or nil>".
class Ear : public Component, public Collider2DListener {
public:
    // Not owned. Every Ear of a test points at the fixture's one journal, so the order of events
    // across objects can be checked. Note uses it without a null check, so it must be set before
    // the first step.
    std::vector<std::string>* journal = nullptr;
    // The shared pointer keeps the record alive after the callback, so a test can read it once the
    // step is over.
    std::shared_ptr<Collision2D> last;
    // Runs once, inside the next enter event of either kind, and lets a test change the scene in
    // the middle of a step.
    std::function<void()> onEnter;

    void OnTriggerEnter2D(Collider2D* other) override { Note("TriggerEnter", other, true); }
    void OnTriggerStay2D(Collider2D* other) override { Note("TriggerStay", other, false); }
    void OnTriggerExit2D(Collider2D* other) override { Note("TriggerExit", other, false); }
    void OnCollisionEnter2D(const std::shared_ptr<Collision2D>& c) override {
        last = c;
        Note("Enter", c->collider.get(), true);
    }
    void OnCollisionStay2D(const std::shared_ptr<Collision2D>& c) override {
        last = c;
        Note("Stay", c->collider.get(), false);
    }
    void OnCollisionExit2D(const std::shared_ptr<Collision2D>& c) override {
        last = c;
        Note("Exit", c->collider.get(), false);
    }

private:
    void Note(const char* event, Collider2D* other, bool enter) {
        // The other side is null when its collider has been destroyed, and the entry then ends in
        // "nil".
        journal->push_back(sceneObject()->name() + "." + event + ":" +
                           (other ? other->sceneObject()->name() : std::string("nil")));
        // The event is noted before the callback runs, so its entry comes ahead of anything the
        // callback causes. The exchange empties the member first: a second enter in the same step
        // finds nothing to run, and the function being run is no longer held by this component.
        if (enter && onEnter) std::exchange(onEnter, nullptr)();
    }
};

class Physics2DTest : public ::testing::Test {
protected:
    // The tests that walk a table of cases call this and TearDown themselves, so that each row
    // starts with an empty scene and no contacts carried over.
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
    }
    void TearDown() override { Engine::Reset(); }

    template <class C>
    C* Make(const std::string& name, Vector2 at) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().localPosition = {at.x, at.y, 0};
        // The Ear is added with its journal already set, before the collider exists, so no contact
        // can reach an Ear without one.
        o->AddComponent<Ear>()->journal = &journal;
        return o->AddComponent<C>();
    }
    // Adds the body to the collider's own object. A collider that never goes through here has no
    // body of its own, which matters for the pairs that report.
    Rigidbody2D* Body(Collider2D* c, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        auto* b = c->sceneObject()->AddComponent<Rigidbody2D>();
        b->bodyType = type;
        return b;
    }
    // One fixed step; what it raised, joined by spaces.
    std::string Step() {
        // Cleared first, so the result holds this step's events alone, and an empty string means
        // that nothing was raised.
        journal.clear();
        Engine::Get().Step(kStep);
        std::string out;
        for (auto& j : journal) out += (out.empty() ? "" : " ") + j;
        return out;
    }

    std::vector<std::string> journal;
};

Collider2DShape Circle(float x, float y, float r) {
    Collider2DShape s;
    s.SetCircle({x, y}, r);
    return s;
}
// SetPoints is given only the kind and works on the points already stored, so they have to be
// filled in before the call.
Collider2DShape Points(Collider2DShape::Kind kind, std::vector<Vector2> pts) {
    Collider2DShape s;
    s.points = std::move(pts);
    s.SetPoints(kind);
    return s;
}
// h is half the side: Square(0, 0, 1) covers -1 to 1 on both axes. The corners run
// counter-clockwise.
Collider2DShape Square(float x, float y, float h) {
    return Points(Collider2DShape::Kind::Polygon,
                  {{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}});
}

TEST(Collider2DShapeTest, Overlaps) {
    using K = Collider2DShape::Kind;
    // An L: the notch at the upper right is outside.
    auto ell = Points(K::Polygon, {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}});
    // Covers |x| + |y| <= 1. The square it is tested against starts at (0.6, 0.6), where the sum
    // is 1.2, so they are apart although their bounding boxes overlap. Only a test along the
    // slanted side can tell.
    auto diamond = Points(K::Polygon, {{0, -1}, {1, 0}, {0, 1}, {-1, 0}});
    // Several rows sit close to the limit. A box corner at (1, 1) is 0.99 from (1.7, 1.7), beyond
    // the radius 0.9, but 0.71 from (1.5, 1.5), within 0.8. The circle in the notch is 1.5 from
    // both arms with radius 1, yet its centre lies on the line joining the tips (4, 1) and (1, 4),
    // so treating the L as its convex hull would report a touch.
    struct Case {
        const char* what;
        Collider2DShape a, b;
        bool touch;
    } cases[] = {
        {"circles apart", Circle(0, 0, 1), Circle(2.5f, 0, 1), false},
        {"circles just touching", Circle(0, 0, 1), Circle(2, 0, 1), true},
        {"circle inside a box", Circle(0, 0, 0.1f), Square(0, 0, 2), true},
        {"circle near a box corner but outside", Circle(1.7f, 1.7f, 0.9f), Square(0, 0, 1), false},
        {"circle over a box corner", Circle(1.5f, 1.5f, 0.8f), Square(0, 0, 1), true},
        {"circle in a concave notch", Circle(2.5f, 2.5f, 1), ell, false},
        {"circle on the arm of an L", Circle(3, 0.5f, 0.2f), ell, true},
        {"box wholly inside a polygon crosses no edge", Square(0.5f, 0.5f, 0.1f), ell, true},
        {"diamond's tips between box corners", diamond, Square(1.6f, 1.6f, 1), false},
        {"edge crossing a box", Points(K::Chain, {{-3, 0}, {3, 0}}), Square(0, 0, 1), true},
        {"edge inside a box", Points(K::Chain, {{-0.5f, 0}, {0.5f, 0}}), Square(0, 0, 1), true},
        {"edge beside a box", Points(K::Chain, {{-3, 2}, {3, 2}}), Square(0, 0, 1), false},
        {"edge through a circle", Points(K::Chain, {{-3, 0.5f}, {3, 0.5f}}), Circle(0, 0, 1), true},
        {"edges crossing never touch", Points(K::Chain, {{-1, 0}, {1, 0}}),
         Points(K::Chain, {{0, -1}, {0, 1}}), false},
        {"a polygon of two points is no shape", Points(K::Polygon, {{0, 0}, {1, 1}}), Square(0, 0, 1), false},
        {"a coordinate that is not finite is no shape", Circle(NAN, 0, 1), Circle(0, 0, 1), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShapesOverlap(c.a, c.b, nullptr), c.touch) << c.what;
        // The answer may not depend on which shape comes first, which matters most for pairs of
        // different kinds.
        EXPECT_EQ(ShapesOverlap(c.b, c.a, nullptr), c.touch) << c.what << " (swapped)";
    }
}

TEST(Collider2DShapeTest, ContactPoints) {
    std::vector<Vector2> points;
    // Two squares overlapping at a corner: the corners of the overlap, where the outlines cross
    // and where a corner lies inside the other.
    ASSERT_TRUE(ShapesOverlap(Square(0, 0, 1), Square(1.5f, 1.5f, 1), &points));
    // The squares cover -1 to 1 and 0.5 to 2.5. The comparison also fixes the order: the two
    // outline crossings, then the first square's corner (1, 1), then the second square's corner
    // (0.5, 0.5).
    EXPECT_EQ(points, (std::vector<Vector2>{{1, 0.5f}, {0.5f, 1}, {1, 1}, {0.5f, 0.5f}}));
    points.clear();
    // Circles: the middle of the overlap on the line between the centres.
    ASSERT_TRUE(ShapesOverlap(Circle(0, 0, 1), Circle(1.5f, 0, 1), &points));
    ASSERT_EQ(points.size(), 1u);
    // On the x axis the circles share 0.5 to 1, and the middle of that is 0.75.
    EXPECT_FLOAT_EQ(points[0].x, 0.75f);
}

TEST_F(Physics2DTest, WhichPairsReport) {
    using T = RigidbodyType2D;
    // None means that no Rigidbody2D is added at all, which is not the same as Stat. KinFull is a
    // kinematic body with useFullKinematicContacts on.
    enum Kind { None, Dyn, Kin, KinFull, Stat };
    struct Case {
        const char* what;
        Kind a, b;
        bool trigger;
        // The rows together give the rule: a solid contact needs a dynamic body on one side, or a
        // kinematic one with full contacts, while a trigger is content with a plain kinematic
        // body. Without a body on either side even a trigger stays silent.
        const char* events;
    } cases[] = {
        {"no body on either side", None, None, false, ""},
        {"no body, trigger", None, None, true, ""},
        {"two static bodies", Stat, Stat, false, ""},
        {"dynamic and a plain collider", Dyn, None, false, "a.Enter:b b.Enter:a"},
        {"kinematic and a plain collider", Kin, None, false, ""},
        {"kinematic with full contacts", KinFull, None, false, "a.Enter:b b.Enter:a"},
        {"kinematic and a plain trigger", Kin, None, true, "a.TriggerEnter:b b.TriggerEnter:a"},
        {"kinematic and dynamic", Kin, Dyn, false, "a.Enter:b b.Enter:a"},
    };
    for (const Case& c : cases) {
        SetUp();
        // The centres are 0.5 apart, so the circles overlap from the start and an empty result can
        // only come from the kinds of the bodies.
        Collider2D* colliders[2] = {Make<CircleCollider2D>("a", {0, 0}),
                                    Make<CircleCollider2D>("b", {0.5f, 0})};
        colliders[1]->isTrigger = c.trigger;
        Kind kinds[2] = {c.a, c.b};
        for (int i = 0; i < 2; ++i) {
            if (kinds[i] == None) continue;
            Rigidbody2D* body = Body(colliders[i], kinds[i] == Dyn    ? T::Dynamic
                                                   : kinds[i] == Stat ? T::Static
                                                                      : T::Kinematic);
            body->useFullKinematicContacts = kinds[i] == KinFull;
        }
        EXPECT_EQ(Step(), c.events) << c.what;
        TearDown();
    }
}

TEST_F(Physics2DTest, CollisionEntersStaysEveryStepAndExitsWithItsRecord) {
    auto* mover = Make<CircleCollider2D>("mover", {-1.4f, 0});
    auto* wall = Make<BoxCollider2D>("wall", {0, 0});
    Rigidbody2D* body = Body(mover);
    // The mover starts clear of the wall, so the enter below is caused by the move and not by the
    // creation of the objects.
    EXPECT_EQ(Step(), "");
    body->velocity = {0, 0};
    // Moving the transform directly is enough: the next step finds the new position and raises the
    // enter.
    mover->transform().localPosition = {-0.9f, 0, 0};
    EXPECT_EQ(Step(), "mover.Enter:wall wall.Enter:mover");
    // At 0.04 per step the mover gets from -0.9 to -0.78 in three steps, still over the wall, so
    // each of them raises a stay.
    body->velocity = {2, 0};
    EXPECT_EQ(Step(), "mover.Stay:wall wall.Stay:mover");
    EXPECT_EQ(Step(), "mover.Stay:wall wall.Stay:mover");
    EXPECT_EQ(Step(), "mover.Stay:wall wall.Stay:mover");
    auto record = wall->sceneObject()->GetComponent<Ear>()->last;
    // A record is written from the listener's side: for the wall, collider and rigidbody are the
    // mover's, while the fields beginning with "other" are the wall's own.
    EXPECT_EQ(record->collider.get(), mover);
    EXPECT_EQ(record->otherCollider.get(), wall);
    EXPECT_EQ(record->rigidbody.get(), body);
    // Null because the wall is a plain collider without a body.
    EXPECT_EQ(record->otherRigidbody.get(), nullptr);
    EXPECT_EQ(record->relativeVelocity, (Vector2{2, 0}));  // the mover's, as the wall sees it
    // The same contact seen from the mover has the opposite sign. The full 2 after three steps of
    // touching also shows that the contact does not slow the mover.
    EXPECT_EQ(mover->sceneObject()->GetComponent<Ear>()->last->relativeVelocity, (Vector2{-2, 0}));
    EXPECT_GE(record->contactCount(), 1);
    // Valid indices end at contactCount() - 1, and the first one past them throws.
    EXPECT_THROW(record->GetContact(record->contactCount()), std::out_of_range);
    EXPECT_TRUE(mover->IsTouching(wall));
    body->velocity = {0, 0};
    mover->transform().localPosition = {-5, 0, 0};
    EXPECT_EQ(Step(), "mover.Exit:wall wall.Exit:mover");
    // IsTouching follows the contacts of the latest step, so it turns false together with the
    // exit.
    EXPECT_FALSE(mover->IsTouching(wall));
}

TEST_F(Physics2DTest, BodyMovesByItsVelocityAndMovePosition) {
    auto* c = Make<CircleCollider2D>("c", {0, 0});
    Rigidbody2D* body = Body(c);
    body->velocity = {1, -2};
    // Degrees per second: 90 for 0.02 s turns the body by 1.8 degrees.
    body->angularVelocity = 90;
    Step();
    EXPECT_NEAR(c->transform().position().x, 0.02f, 1e-6);
    EXPECT_NEAR(c->transform().position().y, -0.04f, 1e-6);
    EXPECT_NEAR(body->rotation(), 1.8f, 1e-3);
    // The target is reached in the next step and matched exactly although the velocity is still
    // {1, -2}, so that step does not add the velocity on top.
    body->MovePosition({5, 5});
    Step();
    EXPECT_EQ(body->position(), (Vector2{5, 5}));
    // The velocity is left set on purpose of the check: a static body ignores it and stays where
    // it is.
    body->bodyType = RigidbodyType2D::Static;
    Step();
    EXPECT_EQ(body->position(), (Vector2{5, 5}));
}

TEST_F(Physics2DTest, TriggerSeesAMovingBodyPassThrough) {
    auto* gate = Make<BoxCollider2D>("gate", {0, 0});
    gate->isTrigger = true;
    auto* runner = Make<CircleCollider2D>("runner", {-0.8f, 0});
    Body(runner)->velocity = {10, 0};  // 0.2 a step: in at the first, out after about ten
    std::vector<std::string> seen;
    for (int i = 0; i < 20; ++i) seen.push_back(Step());
    int enters = 0, stays = 0, exits = 0;
    for (auto& s : seen) {
        // Adds 1 when the whole string matches, so both sides must report, in this order and with
        // nothing else in the step.
        enters += s == "gate.TriggerEnter:runner runner.TriggerEnter:gate";
        stays += s == "gate.TriggerStay:runner runner.TriggerStay:gate";
        exits += s == "gate.TriggerExit:runner runner.TriggerExit:gate";
    }
    EXPECT_EQ(seen[0], "gate.TriggerEnter:runner runner.TriggerEnter:gate");
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    // The right side is the number of steps that raised anything. Equality means that each of
    // those was purely an enter, a stay or an exit, with no mixture and no event heard by one side
    // alone.
    EXPECT_EQ(enters + stays + exits, 20 - std::count(seen.begin(), seen.end(), std::string()));
}

TEST_F(Physics2DTest, ContactEndsWhenASideGoesAway) {
    struct Case {
        const char* what;
        // Runs between two steps, so the exit is raised by the step that follows and not by the
        // change itself.
        std::function<void(Collider2D* b)> remove;
        const char* events;
    } cases[] = {
        {"disabled collider: both hear the exit", [](Collider2D* b) { b->SetEnabled(false); },
         "a.Exit:b b.Exit:a"},
        {"inactive object: both hear the exit", [](Collider2D* b) { b->sceneObject()->SetActive(false); },
         "a.Exit:b b.Exit:a"},
        {"destroyed object: the other hears it as nil",
         [](Collider2D* b) { Object::DestroyAtOnce(b->sceneObject()); }, "a.Exit:nil"},
    };
    for (const Case& c : cases) {
        SetUp();
        auto* a = Make<CircleCollider2D>("a", {0, 0});
        auto* b = Make<CircleCollider2D>("b", {0.5f, 0});
        Body(a);
        ASSERT_EQ(Step(), "a.Enter:b b.Enter:a") << c.what;
        c.remove(b);
        EXPECT_EQ(Step(), c.events) << c.what;
        // A second step must be silent: the exit is raised once and the ended contact is
        // forgotten.
        EXPECT_EQ(Step(), "") << c.what;
        TearDown();
    }
}

TEST_F(Physics2DTest, TurningATriggerOnEndsTheCollisionAndStartsATriggerContact) {
    auto* a = Make<CircleCollider2D>("a", {0, 0});
    auto* b = Make<CircleCollider2D>("b", {0.5f, 0});
    Body(a);
    ASSERT_EQ(Step(), "a.Enter:b b.Enter:a");
    b->isTrigger = true;
    // A collision and a trigger contact count as different contacts of the same pair. The new one
    // enters before the old one exits, and the old one ends with a collision exit, not a trigger
    // exit.
    EXPECT_EQ(Step(), "a.TriggerEnter:b b.TriggerEnter:a a.Exit:b b.Exit:a");
}

TEST_F(Physics2DTest, ColliderOnTheSameBodyDoNotTouch) {
    auto* a = Make<CircleCollider2D>("a", {0, 0});
    Body(a);
    // The child has no body of its own and so belongs to its parent's. It has no Ear either, but a
    // wrongly reported contact would still show up as an event of a.
    SceneObject* child = SceneObject::Create("child", a->sceneObject());
    child->AddComponent<BoxCollider2D>();
    EXPECT_EQ(Step(), "");
}

TEST_F(Physics2DTest, CallbacksThatDestroyOrDisableDoNotDisturbTheStep) {
    auto* a = Make<CircleCollider2D>("a", {0, 0});
    auto* b = Make<CircleCollider2D>("b", {0.5f, 0});
    auto* c = Make<CircleCollider2D>("c", {-0.5f, 0});
    Body(a);
    // Fires on the first of a's two enters only, so the second pair is reported with b already
    // destroyed and c already disabled.
    a->sceneObject()->GetComponent<Ear>()->onEnter = [&] {
        Object::DestroyAtOnce(b->sceneObject());
        c->SetEnabled(false);
    };
    // a's first enter destroys b at once and disables c: b hears nothing more, the disabled c
    // still hears the enter of this step, a hears b's enter as nil.
    EXPECT_EQ(Step(), "a.Enter:c c.Enter:a a.Enter:nil");
    // Both contacts end in the next step. The disabled c still hears its exit, while the destroyed
    // b appears only as nil on a's side.
    EXPECT_EQ(Step(), "a.Exit:nil a.Exit:c c.Exit:a");
}

TEST_F(Physics2DTest, OneWayPlatformRefusesWhatComesFromBelow) {
    struct Case {
        const char* what;
        Vector2 start, velocity;
        bool useOneWay;
        bool entered;
    } cases[] = {
        {"falling onto the top", {0, 0.6f}, {0, -5}, true, true},
        {"jumping up from below", {0, -0.6f}, {0, 5}, true, false},
        {"walking in from the side", {-0.6f, 0.4f}, {5, 0}, true, true},
        {"from below without one-way", {0, -0.6f}, {0, 5}, false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        auto* platform = Make<BoxCollider2D>("platform", {0, 0});
        // The platform covers -0.1 to 0.1 in height, so a ball of radius 0.5 centred at 0.6 or
        // -0.6 just reaches its surface.
        platform->size = {2, 0.2f};
        // Switched on in every row, so the two rows from below differ only in useOneWay.
        platform->usedByEffector = true;
        platform->sceneObject()->AddComponent<PlatformEffector2D>()->useOneWay = c.useOneWay;
        auto* ball = Make<CircleCollider2D>("ball", c.start);
        ball->radius = 0.5f;
        Body(ball)->velocity = c.velocity;
        bool entered = false;
        // The |= does not short-circuit, so all six steps run even after an enter. At 0.1 per step
        // the rising ball gets from -0.6 to 0, right into the platform.
        for (int i = 0; i < 6; ++i) entered |= Step().find("Enter") != std::string::npos;
        EXPECT_EQ(entered, c.entered) << c.what;
        if (!c.entered) {
            // The ball still overlaps the platform here, so a refused contact has to stay refused
            // while the ball is inside and must not count as touching.
            EXPECT_FALSE(ball->IsTouching(platform)) << c.what;
        }
        TearDown();
    }
}

TEST_F(Physics2DTest, Queries) {
    auto* box = Make<BoxCollider2D>("box", {0, 0});
    auto* far = Make<CircleCollider2D>("far", {10, 0});
    auto* trigger = Make<CircleCollider2D>("trigger", {5, 0});
    trigger->isTrigger = true;
    auto* edge = Make<EdgeCollider2D>("edge", {0, 5});
    auto* turned = Make<PolygonCollider2D>("turned", {0, -5});
    turned->transform().localEulerAngles = {0, 0, 45};

    // No step has run yet: the queries read the shapes from the transforms as they stand now.
    EXPECT_EQ(Physics2D::OverlapPoint({0.4f, 0.4f}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({0.45f, -4.55f}), nullptr);  // the square turned away
    // This point is 0.65 from the centre and the one before it 0.64, yet only this one hits,
    // because the turned square has a corner in this direction and a flat side in the other.
    EXPECT_EQ(Physics2D::OverlapPoint({0, -4.35f}), turned);
    EXPECT_EQ(Physics2D::OverlapCircle({2, 0}, 1.6f), box);
    EXPECT_EQ(Physics2D::OverlapBox({0, 5.5f}, {0.2f, 2}, 0), edge);
    EXPECT_EQ(Physics2D::OverlapBox({3, 3}, {1, 1}, 45), nullptr);

    auto hit = Physics2D::Raycast({2, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), trigger);
    // The trigger's near side is at 5 - 0.5 = 4.5, which is 2.5 from the start. The normal points
    // back against the ray.
    EXPECT_NEAR(hit->distance, 2.5f, 1e-5);
    EXPECT_EQ(hit->normal, (Vector2{-1, 0}));
    // A static switch that holds for all queries, so every ray and overlap below passes the
    // trigger by.
    Physics2D::queriesHitTriggers = false;
    hit = Physics2D::Raycast({2, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), far);
    // The fraction is the distance over the length asked for: 9.5 - 2 = 7.5 of 10. The length of 7
    // below falls short of that.
    EXPECT_NEAR(hit->fraction, 0.75f, 1e-5);
    EXPECT_FALSE(Physics2D::Raycast({2, 0}, {1, 0}, 7));
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);

    hit = Physics2D::Raycast({0, 0}, {1, 0});  // starting inside the box
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), box);
    // A ray that starts inside a collider hits it at once, at distance 0.
    EXPECT_EQ(hit->distance, 0);
    Physics2D::queriesStartInColliders = false;
    hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    // With the box left out because the ray starts in it, and the trigger still ignored, the ray
    // runs on to the far circle.
    EXPECT_EQ(hit->collider.get(), far);
    hit = Physics2D::Raycast({0, 10}, {0, -1});  // down onto the edge
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), edge);
    EXPECT_EQ(hit->normal, (Vector2{0, 1}));

    // A direction of no length, a start that is not finite and a negative length each give no hit
    // instead of an error.
    EXPECT_FALSE(Physics2D::Raycast({2, 0}, {0, 0}));
    EXPECT_FALSE(Physics2D::Raycast({NAN, 0}, {1, 0}));
    EXPECT_FALSE(Physics2D::Raycast({2, 0}, {1, 0}, -1));
    // The far circle was the last collider ahead of this ray. The box lies behind the start, so
    // nothing is left to hit.
    far->SetEnabled(false);
    EXPECT_FALSE(Physics2D::Raycast({2, 0}, {1, 0}));
}

TEST_F(Physics2DTest, ShapesFollowOffsetScaleAndParents) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localScale = {2, 2, 1};
    SceneObject* o = SceneObject::Create("o", parent);
    auto* circle = o->AddComponent<CircleCollider2D>();
    circle->offset = {1, 0};
    Bounds b = circle->bounds();
    // The parent's scale applies to the offset as well as to the radius: 10 + 2 * 1 = 12, with
    // radius 2 * 0.5 = 1.
    EXPECT_FLOAT_EQ(b.center.x, 12);
    EXPECT_FLOAT_EQ(b.extents.x, 1);
    EXPECT_TRUE(circle->OverlapPoint({12.9f, 0}));
    // The circle covers 11 to 13. Were the offset not scaled, it would cover 10 to 12 and wrongly
    // take in this point.
    EXPECT_FALSE(circle->OverlapPoint({10.5f, 0}));
}

}  // namespace
}  // namespace VornEngine
