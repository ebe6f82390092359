// Value-type arithmetic and the world placement of transforms.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Bounds.h"
#include "engine/Engine.h"
#include "engine/Quaternion.h"
#include "engine/Ray.h"
#include "engine/Rect.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace VornEngine {
namespace {

// Compares each component separately, so eps is a limit per axis and not on the distance. Failures
// are reported at the lines in here, which is why a loop that calls it needs a trace of its own.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Euler angles survive the round trip through a quaternion; rotations turn the axes as the
// z, then x, then y order says.
TEST(ValueTypes, EulerRoundTripAndAxisTurns) {
    // The last two rows use zero vectors, which no rotation can move, so they test only the trip
    // through Euler angles and back.
    struct Case {
        Vector3 euler;
        Vector3 in, out;
    } cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        // z first, then x: x turns onto y, then y onto z.
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
        {{30, 45, 60}, {0, 0, 0}, {0, 0, 0}},
        {{350, 10, 200}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        Quaternion q = Quaternion::Euler(c.euler);
        ExpectNear(q * c.in, c.out);
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        // Compares the rotations and not the angles, because different Euler triples can stand for
        // the same turn.
        EXPECT_NEAR(Quaternion::Angle(q, back), 0.0f, 0.05f);
    }
    // Straight up: still the same rotation, though the angles differ.
    Quaternion up = Quaternion::Euler(90, 30, 20);
    // At x = 90 the y and z turns share one axis, so only their difference counts: (90, 30, 20) is
    // the same rotation as (90, 10, 0).
    EXPECT_NEAR(Quaternion::Angle(up, Quaternion::Euler(up.eulerAngles())), 0.0f, 0.05f);
}

// Zero-length input has no direction to divide out. Vectors must stay zero and quaternions must
// fall back to identity, so no NaN spreads into later transforms.
TEST(ValueTypes, DegenerateInputsGiveNoNaN) {
    EXPECT_EQ(Vector3{}.normalized(), Vector3{});
    EXPECT_EQ(Quaternion::AngleAxis(90, {}), Quaternion::identity());
    EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity());
    EXPECT_EQ(Quaternion::Inverse({0, 0, 0, 0}), Quaternion::identity());
    // Opposite vectors have a zero cross product, so it cannot supply the turning axis. Any axis
    // at right angles would do, and the test therefore checks only where x ends up.
    Quaternion flip = Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0});
    ExpectNear(flip * Vector3{1, 0, 0}, {-1, 0, 0});
    // Halfway to 90 degrees about y is 45 degrees, which takes x to (cos 45, 0, -sin 45), both of
    // size sqrt(0.5).
    ExpectNear(Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f) * Vector3{1, 0, 0},
               {std::sqrt(0.5f), 0, -std::sqrt(0.5f)});
}

TEST(ValueTypes, RectAndBounds) {
    Rect r = Rect::MinMaxRect(10, 20, 0, 0);  // given backwards: negative size
    EXPECT_EQ(r.xMin(), 0);
    EXPECT_EQ(r.yMax(), 20);
    // The rectangle spans 0 to 10 by 0 to 20. Its minimum edges count as inside and its maximum
    // edges do not, so (0, 0) is in and (10, 5) is out.
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_FALSE(r.Contains({10, 5}));
    EXPECT_TRUE(r.Overlaps({9, 19, 5, 5}));
    // Sharing only the edge x = 10 is no overlap, while the rectangle starting at (9, 19) shares a
    // one by one corner.
    EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));

    Bounds b = Bounds::FromCenterSize({0, 0, 0}, {2, 2, 2});
    b.Encapsulate(Vector3{3, 0, 0});
    ExpectNear(b.min(), {-1, -1, -1});
    ExpectNear(b.max(), {3, 1, 1});
    // The second box runs from 3 to 4 on x and meets the grown bounds exactly at 3. Touching faces
    // count as intersecting here, unlike Rect::Overlaps.
    EXPECT_TRUE(b.Intersects(Bounds::FromCenterSize({3.5f, 0, 0}, {1, 1, 1})));
    // The direction is brought to unit length, so the distance 2 gives y = 2 and not 2 * 3 = 6.
    ExpectNear(Ray({0, 0, 0}, {0, 3, 0}).GetPoint(2), {0, 2, 0});
}

// Resets the engine on both sides of each test, so objects are neither inherited nor left behind.
class TransformWorld : public testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(TransformWorld, WorldPlacementThroughParents) {
    auto* root = SceneObject::Create("root");
    auto* child = SceneObject::Create("child", root);
    root->transform().localPosition = {10, 0, 0};
    root->transform().localEulerAngles = {0, 0, 90};
    root->transform().localScale = {2, 2, 2};
    child->transform().localPosition = {1, 0, 0};

    // A local point is scaled, then turned, then moved: (1, 0, 0) becomes (2, 0, 0), then (0, 2,
    // 0), then (10, 2, 0).
    ExpectNear(child->transform().position(), {10, 2, 0});
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});
    EXPECT_NEAR(child->transform().eulerAngles().z, 90, 1e-3f);

    // Setting a world position undoes the parent's steps in reverse: (10, 4, 0) less the root's
    // position is (0, 4, 0), turned back it is (4, 0, 0), and halved it is (2, 0, 0).
    child->transform().SetPosition({10, 4, 0});
    ExpectNear(child->transform().localPosition, {2, 0, 0});
    child->transform().SetEulerAngles({0, 0, 180});
    ExpectNear(child->transform().localEulerAngles, {0, 0, 90}, 1e-3f);
    ExpectNear(child->transform().InverseTransformPoint(child->transform().TransformPoint({1, 2, 3})), {1, 2, 3});

    // A zero scale cannot be undone: the inverse gives zero there instead of infinity.
    root->transform().localScale = {0, 1, 1};
    // The offset (-5, 5, 0) turns back to (5, 5, 0), and x would then be divided by the zero
    // scale.
    Vector3 back = root->transform().InverseTransformPoint({5, 5, 5});
    EXPECT_TRUE(std::isfinite(back.x) && std::isfinite(back.y));
}

// Reparenting keeps the local placement, or with keepWorld the world one.
TEST_F(TransformWorld, ReparentingKeepsLocalOrWorldPlacement) {
    auto* from = SceneObject::Create("from");
    from->transform().localPosition = {3, 0, 0};
    auto* to = SceneObject::Create("to");
    to->transform().localPosition = {10, 0, 0};
    to->transform().localEulerAngles = {0, 0, 90};
    to->transform().localScale = {2, 2, 2};
    auto* moved = SceneObject::Create("moved", from);
    moved->transform().localPosition = {1, 0, 0};
    moved->transform().localEulerAngles = {0, 0, 30};

    // The world position 3 + 1 = 4 must survive the move. Under the new parent the offset (-6, 0,
    // 0) turns back to (0, 6, 0) and halves to a local (0, 3, 0), while the local scale drops to
    // 0.5 to cancel the parent's 2.
    moved->transform().SetParent(&to->transform(), true);
    ExpectNear(moved->transform().position(), {4, 0, 0});
    EXPECT_NEAR(moved->transform().eulerAngles().z, 30, 1e-3f);
    ExpectNear(moved->transform().lossyScale(), {1, 1, 1});
    ExpectNear(moved->transform().localScale, {0.5f, 0.5f, 0.5f});

    // Copied by value, so the next SetParent can be checked against the placement from before it.
    const Vector3 local = moved->transform().localPosition;
    // Without the second argument the local values stay and the world position shifts. The simple
    // sum below holds because this parent has no rotation and a scale of 1.
    moved->transform().SetParent(&from->transform());
    ExpectNear(moved->transform().localPosition, local);
    ExpectNear(moved->transform().position(), local + Vector3{3, 0, 0});
    // With no parent, local and world placement are the same, so the world scale of 0.5 becomes
    // the local one.
    moved->transform().SetParent(nullptr, true);
    ExpectNear(moved->transform().localScale, {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(moved->transform().parent(), nullptr);

    // A refused move (under its own child) changes nothing; a zero scale above keeps the local one.
    auto* child = SceneObject::Create("child", moved);
    Vector3 before = moved->transform().localPosition;
    moved->transform().SetParent(&child->transform(), true);
    ExpectNear(moved->transform().localPosition, before);
    to->transform().localScale = {0, 1, 1};
    // Only x has no usable divisor. It keeps a finite local scale, while y is still worked out as
    // 0.5 / 1 = 0.5.
    moved->transform().SetParent(&to->transform(), true);
    EXPECT_TRUE(std::isfinite(moved->transform().localScale.x));
    EXPECT_NEAR(moved->transform().localScale.y, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace VornEngine
