// Frame-by-frame traces of each kind of motion, issued from Lua as the scripts do, at 0.125 s per
// frame: where the object is after every frame and which callbacks came in it. Each ends past
// its motion's end, where a finished motion stays at its goal (a rise back on its start) and
// reports its finish on every frame.
#include "engine/Quaternion.h"
#include "tests/scene/SceneLuaFixture.h"

using namespace VornEngine;

namespace {

class TransformCtrlTraceTest : public SceneLuaFixture {};

TEST_F(TransformCtrlTraceTest, AMoveWalksToItsDestinationAtZeroAndStaysThere) {
    lua.DoString(
        "mover:SetPos(0, 0, 5) mover:SetSpeed(5) mover:CommandHandle(host.MoveState.Move, V(1.5, 2, 0))");
    EXPECT_EQ(Recorded(), "change 0 1");
    // Distance 2.5 at speed 5: a duration of 0.5 s, fixed on the first frame.
    ExpectTrace("move", {
                            {0, 0, 5, "start 1 "},
                            {0.405f, 0.54f, 0, "dir 1,0>1,1"},
                            {0.78f, 1.04f, 0, ""},
                            {1.155f, 1.54f, 0, ""},
                            {1.5f, 2, 0, "finish false"},
                            {1.5f, 2, 0, "finish false"},
                        });
    EXPECT_FLOAT_EQ(std::stof(Eval("mover.command.duration")), 0.5f);
}

TEST_F(TransformCtrlTraceTest, ARepelRunsFromTheDestinationBackToTheStart) {
    lua.DoString("mover:SetSpeed(5) mover:CommandHandle(host.MoveState.Repel, V(-2, 0, 0))");
    Recorded();
    // A direction with y 0 counts as a change on every frame.
    ExpectTrace("repel", {
                             {0, 0, 0, "start 10 "},
                             {-1.325f, 0, 0, "dir 1,0>1,0"},
                             {-0.7f, 0, 0, "dir 1,0>1,0"},
                             {-0.075f, 0, 0, "dir 1,0>1,0"},
                             {0, 0, 0, "finish false"},
                             {0, 0, 0, "finish false"},
                         });
}

TEST_F(TransformCtrlTraceTest, AHitFlyRisesOnItsParabolaAndLandsOnItsStart) {
    lua.DoString("mover:SetPos(2, 1, 3) mover:CommandHandle(host.MoveState.Hitfly, 1, 0)");
    EXPECT_EQ(Recorded(), "change 0 11");
    ExpectTrace("hit-fly", {
                               {2, 1, 3, "start 11 (2.0, 1.0, 3.0)"},
                               {2, 3.3355f, 3, ""},
                               {2, 4.848f, 3, ""},
                               {2, 5.7355f, 3, ""},
                               {2, 5.998f, 3, ""},
                               {2, 5.6355f, 3, ""},
                               {2, 4.648f, 3, ""},
                               {2, 3.0355f, 3, ""},
                               {2, 1, 3, "finish false"},
                               {2, 1, 3, "finish false"},
                           });
}

TEST_F(TransformCtrlTraceTest, ABlowHoldsFourUnitsUpWhileTheProductReachesAFifth) {
    lua.DoString("mover:SetPos(0, 0, -1) mover:CommandHandle(host.MoveState.Blow, 1, 0)");
    Recorded();
    ExpectTrace("blow", {
                            {0, 0, -1, "start 12 (0.0, 0.0, -1.0)"},
                            {0, 2.3355f, -1, ""},
                            {0, 3.848f, -1, ""},
                            {0, 4, -1, ""},
                            {0, 4, -1, ""},
                            {0, 4, -1, ""},
                            {0, 3.648f, -1, ""},
                            {0, 2.0355f, -1, ""},
                            {0, 0, -1, "finish false"},
                            {0, 0, -1, "finish false"},
                        });
}

TEST_F(TransformCtrlTraceTest, AHoverTurnsAboutItsCentreAndItsTurnsAddUp) {
    lua.DoString("mover:SetPos(1, 0, 0) mover:CommandHandle(host.MoveState.Hover, 1, 0, V(0, 0, 0))");
    Recorded();
    Step();
    EXPECT_EQ(Recorded(), "start 13 (1.0, 0.0, 0.0)");
    // Each frame turns by 360 * t degrees on top of the turns before it.
    float total = 0;
    for (float t : {0.135f, 0.26f, 0.385f, 0.51f, 0.635f, 0.76f, 0.885f}) {
        Step();
        total += 360 * t;
        float rad = total * 3.14159265358979f / 180;
        EXPECT_NEAR(At().x, std::cos(rad), 1e-3) << "t " << t;
        EXPECT_NEAR(At().y, std::sin(rad), 1e-3) << "t " << t;
        EXPECT_NEAR(Quaternion::Angle(object->transform().rotation(), Quaternion::Euler(0, 0, total)), 0,
                    0.05)
            << "t " << t;
        EXPECT_EQ(Recorded(), "") << "t " << t;
    }
    Vector3 last = At();
    Step(2);
    EXPECT_EQ(Recorded(), "finish false; finish false");
    EXPECT_EQ(At(), last) << "a finished hover turned on";
}

TEST_F(TransformCtrlTraceTest, AHoverUnderATurnedParentCirclesItsCentreInWorldSpace) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 0, 90});
    object->transform().SetParent(&parent->transform());
    object->transform().localPosition = {0, 1, 0};
    EXPECT_NEAR(At().x, 9, 1e-5);
    lua.DoString("mover:CommandHandle(host.MoveState.Hover, 1, 0, V(10, 0, 0))");
    Step(3);
    float total = 360 * (0.135f + 0.26f);
    float rad = total * 3.14159265358979f / 180;
    EXPECT_NEAR(At().x, 10 - std::cos(rad), 1e-3);
    EXPECT_NEAR(At().y, -std::sin(rad), 1e-3);
    EXPECT_NEAR(Quaternion::Angle(object->transform().rotation(), Quaternion::Euler(0, 0, 90 + total)), 0,
                0.05);
}

TEST_F(TransformCtrlTraceTest, AFollowChasesTheTargetsCurrentPositionUntilTheTargetIsGone) {
    SceneObject* target = SceneObject::Create("target");
    target->transform().SetPosition({4, 0, 0});
    lua.DoString(R"(
        target = host.VornEngine.SceneObject.Find('target')
        mover:SetSpeed(8)
        mover:CommandHandle(host.MoveState.Follow, target.transform)
    )");
    EXPECT_EQ(Recorded(), "change 0 29");
    // The target-only initialiser leaves command_type 0, which the start callback reports.
    ExpectTrace("follow, target at 4", {
                                           {0, 0, 0, "start 0 "},
                                           {1.08f, 0, 0, "dir 1,0>1,0"},
                                       });
    target->transform().SetPosition({8, 0, 0});
    // The duration stays the 0.5 s of the first frame; the goal is where the target is now.
    ExpectTrace("follow, target at 8", {
                                           {4.16f, 0, 0, "dir 1,0>1,0"},
                                           {6.16f, 0, 0, "dir 1,0>1,0"},
                                           {8, 0, 0, "finish false"},
                                       });
    Object::DestroyAtOnce(target);
    ExpectTrace("follow, target destroyed", {{8, 0, 0, ""}, {8, 0, 0, ""}});
}

}  // namespace
