// TransformCtrl's commands and states driven from Lua: which repeated commands restart a
// motion, the speed change, the pause, the finish with a negative speed, durations that cannot
// be travelled, refused point arrays, a command set to nil, Move called directly, commands
// issued from a callback, and errors in callbacks.
#include "tests/scene/SceneLuaFixture.h"

using namespace VornEngine;

namespace {

class TransformCtrlTest : public SceneLuaFixture {};

// A restart is seen by identity: it puts a new object in mover.command, while an ignored command
// leaves the old one. Move compares destinations, and exactly: 4.000001 is stored as about
// 4.00000095, a different float from 4. Offset restarts even for the same point. For point arrays
// only the first point counts, so changing the second from (1, 1) to (9, 9) restarts nothing.
TEST_F(TransformCtrlTest, ARepeatedCommandRestartsOnlyWhenItsRulesSaySo) {
    struct Case {
        const char* fault;
        const char* first;
        const char* second;
        bool restarts;
    } cases[] = {
        {"a repeated Move to the same point restarted", "mover:CommandHandle(1, V(4, 0, 0))",
         "mover:CommandHandle(1, V(4, 0, 0))", false},
        {"a Move to another point did not restart", "mover:CommandHandle(1, V(4, 0, 0))",
         "mover:CommandHandle(1, V(0, 4, 0))", true},
        {"destinations were not compared exactly", "mover:CommandHandle(1, V(4, 0, 0))",
         "mover:CommandHandle(1, V(4.000001, 0, 0))", true},
        {"a repeated Offset to the same point did not restart", "mover:CommandHandle(2, V(4, 0, 0))",
         "mover:CommandHandle(2, V(4, 0, 0))", true},
        {"a repeated state-only command restarted", "mover:CommandHandle(1)", "mover:CommandHandle(1)",
         false},
        {"a repeated timed command restarted", "mover:CommandHandle(1, 2, 0.5)",
         "mover:CommandHandle(1, 3, 0.5)", false},
        {"a repeated point array to the same point restarted",
         "mover:CommandHandle(14, {V(4, 0, 0), V(1, 1, 0)})",
         "mover:CommandHandle(14, {V(4, 0, 0), V(9, 9, 0)})", false},
        {"a point array to another point did not restart",
         "mover:CommandHandle(14, {V(4, 0, 0), V(1, 1, 0)})",
         "mover:CommandHandle(14, {V(5, 0, 0), V(1, 1, 0)})", true},
    };
    for (auto& c : cases) {
        // Called again for every row, so each begins with a fresh mover in state 0.
        SetUp();
        // SetState of the current state takes up the speed change, which would restart once.
        lua.DoString(std::string("mover:SetSpeed(8) mover:SetState(0) ") + c.first + " c0 = mover.command");
        Step(3);
        Vector3 at = At();
        // Reading the record also empties it; this drops the reports of the first command.
        Recorded();
        lua.DoString(c.second);
        EXPECT_EQ(Eval("rawequal(c0, mover.command)"), c.restarts ? "false" : "true") << c.fault;
        if (c.restarts) {
            // A restarted command begins where the object stands, not at the first command's
            // start, and its clock is back at 0.
            EXPECT_EQ(ctrl->GetStartPosition(), at) << c.fault << ": not restarted from where it was";
            EXPECT_EQ(Eval("mover.command.ct"), "0.0") << c.fault;
        }
        // Both commands of a row ask for the same state, so even a restart must not report a
        // change.
        EXPECT_EQ(Recorded(), "") << c.fault << ": the state did not change, yet a change was reported";
    }
}

// A new speed lets one otherwise ignored command through and is then used up, which the third
// identical command shows.
TEST_F(TransformCtrlTest, SetSpeedLetsTheSameCommandRestartOnce) {
    lua.DoString("mover:SetSpeed(4) mover:CommandHandle(1, V(4, 0, 0))");
    // The first frame starts the command and fixes its duration, 4 / 4 = 1 s. The second moves it
    // with the clock at 0.01 + 0.125 = 0.135, to x 0.54.
    Step(2);
    lua.DoString(
        "mover:SetSpeed(8) c0 = mover.command mover:CommandHandle(1, V(4, 0, 0)) c1 = mover.command");
    EXPECT_EQ(Eval("rawequal(c0, c1)"), "false") << "the new speed did not restart the command";
    lua.DoString("mover:CommandHandle(1, V(4, 0, 0))");
    EXPECT_EQ(Eval("rawequal(c1, mover.command)"), "true") << "a second identical command restarted";
    Recorded();
    // The duration is worked out on the starting frame, so it can be read only after this step.
    Step();
    EXPECT_EQ(Recorded(), "start 1 ");
    // From x 0.54 after one moving frame at speed 4: 3.46 units at 8 per second.
    EXPECT_FLOAT_EQ(std::stof(Eval("mover.command.duration")), 3.46f / 8);
    // A speed change with the state changing stays pending for the next command.
    lua.DoString(
        "mover:SetSpeed(2) mover:CommandHandle(11, 1, 0) mover:CommandHandle(11, 1, 0) c2 = mover.command");
    // The first command 11 changes the state and leaves the new speed pending, the second takes it
    // up, and this third one must leave the command alone.
    lua.DoString("mover:CommandHandle(11, 1, 0)");
    EXPECT_EQ(Eval("rawequal(c2, mover.command)"), "true");
}

// Position and clock are checked apart because Repel splits them: paused, it stands still while
// its time runs on.
TEST_F(TransformCtrlTest, APauseFreezesOrdinaryMotionsAndLetsHitReactionsRunOn) {
    struct Case {
        const char* fault;
        const char* command;
        bool moves;      // the object moves while paused
        bool clockRuns;  // the command's clock advances while paused
    } cases[] = {
        {"Move ran while paused", "mover:CommandHandle(1, V(8, 0, 0))", false, false},
        {"Offset stopped while paused", "mover:CommandHandle(2, V(8, 0, 0))", true, true},
        {"Repel did not keep its clock (and only its clock) running", "mover:CommandHandle(10, V(-8, 0, 0))",
         false, true},
        {"Hitfly stopped while paused", "mover:CommandHandle(11, 2, 0)", true, true},
        {"Blow stopped while paused", "mover:CommandHandle(12, 2, 0)", true, true},
        {"Hover ran while paused", "mover:CommandHandle(13, 2, 0, V(-1, 0, 0))", false, false},
    };
    for (auto& c : cases) {
        SetUp();
        lua.DoString(std::string("mover:SetSpeed(4) ") + c.command);
        // One frame to start and one to move, so the pause meets a motion under way. All durations
        // are 2 s and the clock reaches at most 0.51 by the last step, so no motion ends early.
        Step(2);
        lua.DoString("mover:Pause()");
        Vector3 at = At();
        float ct = ctrl->command->ct;
        Step(2);
        EXPECT_EQ(At() != at, c.moves) << c.fault;
        EXPECT_EQ(ctrl->command->ct != ct, c.clockRuns) << c.fault;
        lua.DoString("mover:Continue()");
        at = At();
        Step();
        // Holds for the kinds that ran through the pause too: they must still be moving.
        EXPECT_NE(At(), at) << c.fault << ": nothing moved after Continue";
    }
    // The repel jumps on Continue by the time that passed while paused.
    SetUp();
    // 8 units at speed 4 last 2 s. Only the starting frame runs before the pause, so the object is
    // still at 0 after 8 paused frames. The next frame brings the clock to 0.01 + 9 * 0.125 =
    // 1.135, and x to -8 + 8 * 1.135 / 2 = -3.46.
    lua.DoString("mover:SetSpeed(4) mover:CommandHandle(10, V(-8, 0, 0))");
    Step();
    lua.DoString("mover:Pause()");
    Step(8);
    EXPECT_EQ(At(), (Vector3{0, 0, 0}));
    lua.DoString("mover:Continue()");
    Step();
    EXPECT_NEAR(At().x, -8 + 8 * (0.01f + 9 * kFrame) / 2, 1e-4);
}

// With a speed below 0 the motion heads for l_pos instead of d_pos, and its finish is reported
// with true.
TEST_F(TransformCtrlTest, AMoveWithANegativeSpeedGoesToTheSecondPointAndFinishesBack) {
    lua.DoString(R"(
        mover:SetSpeed(-1)
        mover:CommandHandle(1, 0.5, 0.01, V(4, 0, 0))
        mover.command.l_pos = V(-4, 0, 0)
    )");
    Recorded();
    // The clock that the command brings runs from the first frame: 0.135, 0.26, 0.385, 0.51.
    Step(3);
    // The clock is at 0.385 of 0.5 s, so x is -4 * 0.77 = -3.08.
    EXPECT_NEAR(At().x, -4 * (0.01f + 3 * kFrame) / 0.5f, 1e-4);
    Step();
    // The fourth frame passes the duration and finishes without a direction report. The three
    // before it each report one, even when it stays the same, because a direction with y 0 counts
    // as changed every time.
    EXPECT_EQ(Recorded(), "dir 1,0>-1,0; dir -1,0>-1,0; dir -1,0>-1,0; finish true");
    Step(2);
    EXPECT_EQ(Recorded(), "finish true; finish true");
    EXPECT_FLOAT_EQ(At().x, -4);
}

// The duration is distance over speed, measured in x and y only, so (2, 1, 3) to (2, 1, 0) is zero
// distance. That gives 0 / 5 = 0 and 0 / 0, which is not a number, and both arrive with z set to
// 0. 7 / 0 is infinite and 7 / -2 = -3.5 negative; both stay put and keep z 3.
TEST_F(TransformCtrlTest, ADurationThatCannotBeTravelledStartsOnceAndArrivesOrStays) {
    struct Case {
        const char* fault;
        float speed;
        const char* command;
        const char* later;  // what each frame after the first records
        Vector3 at;
    } cases[] = {
        {"zero distance at a positive speed did not arrive",
         5,
         "mover:CommandHandle(1, V(2, 1, 0))",
         "finish false",
         {2, 1, 0}},
        {"zero distance at speed 0 did not arrive",
         0,
         "mover:CommandHandle(1, V(2, 1, 0))",
         "finish false",
         {2, 1, 0}},
        {"a repel over zero distance did not arrive",
         5,
         "mover:CommandHandle(10, V(2, 1, 0))",
         "finish false",
         {2, 1, 0}},
        {"speed 0 moved the object", 0, "mover:CommandHandle(1, V(9, 1, 0))", "", {2, 1, 3}},
        {"a negative speed moved the object", -2, "mover:CommandHandle(28, V(9, 1, 0))", "", {2, 1, 3}},
        {"a repel at speed 0 moved the object", 0, "mover:CommandHandle(10, V(9, 1, 0))", "", {2, 1, 3}},
        {"a repel with a negative duration moved the object",
         5,
         "mover:CommandHandle(10, -1, 0, V(9, 1, 0))",
         "",
         {2, 1, 3}},
    };
    for (auto& c : cases) {
        SetUp();
        lua.DoString("mover:SetPos(2, 1, 3) mover:SetSpeed(" + std::to_string(c.speed) + ") " + c.command);
        Recorded();
        Step();
        // Only the word is compared, since the state number after it differs between the rows.
        EXPECT_EQ(Recorded().substr(0, 6), "start ") << c.fault;
        // A start repeated on every frame would show here, because these frames may record only
        // what `later` holds.
        for (int frame = 2; frame <= 4; ++frame) {
            Step();
            EXPECT_EQ(Recorded(), c.later) << c.fault << ", frame " << frame << ": the start repeated?";
        }
        EXPECT_EQ(At(), c.at) << c.fault;
    }
}

// A refusal must leave no trace but one log line: the state, the record and the command object all
// stay as they were.
TEST_F(TransformCtrlTest, APointArrayOfFewerThanTwoPointsIsRefused) {
    for (const char* points : {"{V(5, 0, 0)}", "{}"}) {
        SetUp();
        lua.DoString("c0 = mover.command  mover:CommandHandle(1, " + std::string(points) + ")");
        EXPECT_EQ(ctrl->GetState(), 0) << points;
        EXPECT_EQ(Recorded(), "") << points;
        EXPECT_EQ(Eval("rawequal(c0, mover.command)"), "true") << points << ": the command changed";
        EXPECT_EQ(CountLogged("a point array needs two points"), 1) << points;
        // Stepping shows that nothing was stored to start later.
        Step(2);
        EXPECT_EQ(Recorded(), "");
    }
    // With two points the command is taken, and the second becomes l_pos. No new SetUp is needed,
    // as the refusals left the mover usable.
    lua.DoString("mover:CommandHandle(1, {V(5, 0, 0), V(0, 5, 0)})");
    EXPECT_EQ(Eval("mover.command.l_pos.y"), "5.0");
}

// The state stays set while its command is gone, so the state's handler still has to cope with nil
// on each frame, for each of four kinds of motion.
TEST_F(TransformCtrlTest, ACommandSetToNilMakesTheHandlersDoNothing) {
    for (const char* command :
         {"mover:CommandHandle(1, V(4, 0, 0))", "mover:CommandHandle(11, 1, 0)",
          "mover:CommandHandle(13, 1, 0, V(1, 1, 0))", "mover:CommandHandle(2, V(4, 0, 0))"}) {
        SetUp();
        lua.DoString(std::string("mover:SetSpeed(4) ") + command);
        // Puts the object in motion first, so that standing still afterwards is due to the missing
        // command.
        Step(2);
        lua.DoString("mover.command = nil");
        Recorded();
        Vector3 at = At();
        Step(3);
        EXPECT_EQ(Recorded(), "") << command;
        EXPECT_EQ(At(), at) << command;
        EXPECT_EQ(Eval("mover.command"), "nil");
        // A new command brings the motion back.
        lua.DoString("mover:SetState(0) mover:CommandHandle(1, V(0, 0, 0))");
        EXPECT_EQ(Eval("mover.command.command_type"), "1") << command;
    }
}

TEST_F(TransformCtrlTest, MoveCalledFromLuaIsNotClamped) {
    // The third argument is the fraction of the way: 1.5 of 10 gives x 15, past the goal. The z of
    // both points is dropped and becomes 0.
    lua.DoString("mover:Move(V(0, 0, 4), V(10, 0, 4), 1.5)");
    EXPECT_EQ(At(), (Vector3{15, 0, 0}));
    EXPECT_EQ(Recorded(), "finish false");
    lua.DoString("mover:Move(V(0, 0, 0), V(10, 10, 0), 0.5)");
    EXPECT_EQ(At(), (Vector3{5, 5, 0}));
    EXPECT_EQ(Recorded(), "dir 1,0>1,1");
    // The finish begins at a fraction of 0.99: just below it the call reports a direction, and
    // from it on a finish and no direction.
    lua.DoString("mover:Move(V(0, 0, 0), V(-10, -10, 0), 0.989)");
    EXPECT_EQ(Recorded(), "dir 1,1>-1,-1");
    lua.DoString("mover:Move(V(0, 0, 0), V(-10, -10, 0), 0.99)");
    EXPECT_EQ(Recorded(), "finish false");
}

TEST_F(TransformCtrlTest, StatesAndDirections) {
    // Asking for the current state is refused, except for Offset, whose repeat is accepted but
    // reports no change. A number without a handler, such as 77, is accepted as well.
    EXPECT_EQ(Eval("mover:SetState(0)"), "false");
    EXPECT_EQ(Eval("mover:SetState(2)"), "true");
    EXPECT_EQ(Eval("mover:SetState(2)"), "true") << "Offset is always accepted";
    EXPECT_EQ(Eval("mover:SetState(77)"), "true");
    EXPECT_EQ(Eval("mover:GetState()"), "77");
    EXPECT_EQ(Recorded(), "change 0 2; change 2 77");
    // A state of no handler moves nothing.
    lua.DoString("mover.command.d_pos = V(5, 5, 0)");
    Step(3);
    EXPECT_EQ(At(), (Vector3{}));
    EXPECT_EQ(Recorded(), "");

    // Directions are kept as signs, so (2, 3, 9) equals the (1, 1) before it and reports nothing:
    // four calls, three reports.
    lua.DoString(
        "mover:SetDir(V(1, 1, 0)) mover:SetDir(V(2, 3, 9)) mover:SetDir(V(-1, 1, 0)) mover:SetDir(V(0, 1, "
        "0))");
    EXPECT_EQ(Recorded(), "dir 1,0>1,1; dir 1,1>-1,1; dir -1,1>0,1");
    EXPECT_EQ(Eval("mover:GetDir().x"), "0.0");

    lua.DoString("mover:SetPos(1, 2) mover:SetStartPosition(V(7, 8, 9))");
    EXPECT_EQ(At(), (Vector3{1, 2, 0}));
    EXPECT_EQ(Eval("mover:GetStartPosition().z"), "9.0");
    // Follow is 29, which makes Dodge 30.
    EXPECT_EQ(Eval("host.MoveState.Follow + host.MoveState.Dodge"), "59");
    EXPECT_EQ(Eval("host.SpecialMoveState.Blow"), "12");
}

// The state changes, and its callback runs, before the outer command is stored. The inner Offset
// therefore sets state 2 and its own command, and then the outer Move overwrites the command
// alone, leaving state 2 with a command of type 1. The check for n == 1 keeps the callback from
// issuing commands endlessly.
TEST_F(TransformCtrlTest, ACommandFromTheStateChangeCallbackIsReplacedByTheOuterOne) {
    lua.DoString(R"(
        mover._StateChangeCallback = function(o, n)
            rec('change', o, n)
            if n == 1 then mover:CommandHandle(2, V(9, 9, 0)) end
        end
        mover:CommandHandle(1, V(3, 0, 0))
    )");
    EXPECT_EQ(Recorded(), "change 0 1; change 1 2");
    EXPECT_EQ(ctrl->GetState(), 2);
    EXPECT_EQ(Eval("mover.command.command_type"), "1");
    EXPECT_EQ(Eval("mover.command.d_pos.x"), "3.0");
}

// A second Follow arrives in the same state and is dropped whatever its target, so the object
// keeps following a.
TEST_F(TransformCtrlTest, ANewTargetWhileFollowingIsIgnored) {
    lua.DoString(R"(
        a = host.VornEngine.SceneObject.New('a')
        b = host.VornEngine.SceneObject.New('b')
        mover:CommandHandle(29, a.transform)
        mover:CommandHandle(29, b.transform)
    )");
    EXPECT_EQ(Eval("mover.command.targetTransform.sceneObject.name"), "a");
}

// The direction callback also clears itself before it fails, so the call has to survive the loss
// of the function it is running.
TEST_F(TransformCtrlTest, AnErrorInACallbackIsLoggedAndTheMotionGoesOn) {
    lua.DoString(R"(
        mover._StateStartCallback = function() error('start failed') end
        mover._DirChangeCallback = function() mover._DirChangeCallback = nil error('dir failed') end
        mover:SetSpeed(4) mover:CommandHandle(1, V(1, 1, 0))
    )");
    Step(3);
    EXPECT_EQ(CountLogged("start failed"), 1);
    EXPECT_EQ(CountLogged("dir failed"), 1);
    // The motion goes on after both errors: the start failed on the first frame, and the object
    // moved on the later ones.
    EXPECT_GT(At().x, 0);
    EXPECT_EQ(Eval("mover._DirChangeCallback"), "nil");
}

// Ties such as 0.25 go to 0.3, where rounding them to the even digit would give 0.2. A result of
// zero has no minus sign, so -0.04 gives 0.0, and 1e20 is written out in full digits.
TEST_F(TransformCtrlTest, TheStartInfoHasOneDecimalWithTiesAwayFromZero) {
    struct Case {
        float x, y, z;
        const char* info;
    } cases[] = {
        // 0.35, 1.05 and 99.95 are just below as floats; 0.05 just above.
        {0.25f, -0.25f, 0.35f, "(0.3, -0.3, 0.3)"},
        {0.05f, 2.5f, -1.75f, "(0.1, 2.5, -1.8)"},
        {-0.04f, 1.05f, 12345.65f, "(0.0, 1.0, 12345.7)"},
        {1e20f, -0.0f, 99.95f, "(100000002004087734272.0, 0.0, 99.9)"},
    };
    for (auto& c : cases) {
        SetUp();
        // Set from C++ so that the exact floats of the table arrive, with no conversion through
        // script text.
        ctrl->SetPos(c.x, c.y, c.z);
        lua.DoString("mover:CommandHandle(11, 1, 0)");
        Recorded();
        Step();
        // State 11 is used because its start report carries the position; that of a Move is empty.
        EXPECT_EQ(Recorded(), std::string("start 11 ") + c.info);
    }
}

}  // namespace
