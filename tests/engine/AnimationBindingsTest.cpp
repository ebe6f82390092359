// Animation as scripts use it: a curve evaluated at its keys, between them (against Hermite
// values worked out by hand), outside them and on a step; key frames as values; a clip and a
// controller built and driven from Lua under game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "tests/testkit/LogCapture.h"
#include "tests/testkit/LuaFixture.h"

using namespace VornEngine;

namespace {

// Runs animation scripts in a Lua state with the engine bindings and compares their results as
// text. Tests of curves and key frames need only a chunk and its answer. The last test joins both
// sides: C++ makes the scene object, Lua adds the animator, clips and states to it, and
// Engine::Step moves the time that decides transitions, curve values and events. SetUp stores the
// engine table in the global V, a short name for the scripts.
class AnimationBindingsTest : public VornTest::LuaFixture {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        VornTest::CaptureLog(logs);
        Bind({Lua::RegisterEngineBindings});
        Run("V = host.VornEngine");
    }
    void TearDown() override { Engine::Reset(); }
    std::vector<std::string> logs;
};

// AddKey returns the index of the new key counted from 0, or -1 when a key already stands at that
// time: adding (1, 1) gives 1, while adding (1, 9) gives -1 and leaves three keys. Times outside
// the keys take the value of the nearest one, here 0 at -1 and 5 at 10.
TEST_F(AnimationBindingsTest, ACurveEvaluatesAsTheCubicHermiteCurve) {
    // Keys (0, 0, out 2), (1, 1, tangents 0), (3, 5, in 4). With s the fraction of a segment and
    // d its length, value = h00 v0 + h10 d m0 + h01 v1 + h11 d m1:
    //   t 0.25: h10 = 0.140625, h01 = 0.15625  -> 0.140625 * 2 + 0.15625      = 0.4375
    //   t 0.5:  h10 = 0.125,    h01 = 0.5      -> 0.25 + 0.5                  = 0.75
    //   t 2:    h00 = h01 = 0.5, h11 = -0.125  -> 0.5 + 2.5 - 0.125 * 2 * 4    = 2
    EXPECT_EQ(Eval(R"(
        local curve = V.AnimationCurve.New({V.Keyframe.New(0, 0, 0, 2), V.Keyframe.New(3, 5, 4, 0)})
        local added = curve:AddKey(V.Keyframe.New(1, 1))
        local again = curve:AddKey(1, 9)
        local out = {added, again, #curve.keys}
        for _, t in ipairs({-1, 0, 0.25, 0.5, 1, 2, 3, 10}) do out[#out + 1] = curve:Evaluate(t) end
        return table.concat(out, " "))"),
              "1 -1 3 0.0 0.0 0.4375 0.75 1.0 2.0 5.0 5.0");
}

// In the AddKey row the keys start at times 0 and 2: time 1 goes in at index 1, time 3 then at 3,
// and time -1 at 0 because it sorts first. An infinite tangent turns its segment into a step that
// holds the left key, so 0.5 gives 1 and not a blend towards 3.
TEST_F(AnimationBindingsTest, EdgesOfCurvesAndKeys) {
    struct Case {
        const char* fault;
        const char* body;
        const char* result;
    } cases[] = {
        {"a curve without keys not 0", "return V.AnimationCurve.New():Evaluate(3)", "0.0"},
        {"one key not held everywhere", "return V.AnimationCurve.New({V.Keyframe.New(2, 7)}):Evaluate(-5)",
         "7.0"},
        {"an infinite tangent gives NaN instead of a step",
         "return V.AnimationCurve.New({V.Keyframe.New(0, 1, 0, math.huge), V.Keyframe.New(1, "
         "3)}):Evaluate(0.5)",
         "1.0"},
        {"a time that is not a number gives NaN",
         "return V.AnimationCurve.New({V.Keyframe.New(0, 4), V.Keyframe.New(1, 6)}):Evaluate(0/0)", "4.0"},
        {"a key at a time that is not a number added", "return V.AnimationCurve.New():AddKey(0/0, 1)", "-1"},
        {"keys set out of order not sorted",
         "local c = V.AnimationCurve.New() c.keys = {V.Keyframe.New(1, 2), V.Keyframe.New(0, 0)} "
         "return c.keys[1].time .. ' ' .. c:Evaluate(1)",
         "0.0 2.0"},
        {"key frames compared or shown wrong",
         "local k = V.Keyframe.New(1, 2, 3, 4) "
         "return tostring(k) .. ' ' .. tostring(k == V.Keyframe.New(1, 2, 3, 4)) .. ' ' .. k.outTangent",
         "Keyframe(1, 2, 3, 4) true 4.0"},
        {"AddKey with a key frame read as a time and value",
         "local c = V.AnimationCurve.New({V.Keyframe.New(0, 0), V.Keyframe.New(2, 0)}) "
         "return c:AddKey(V.Keyframe.New(1, 1)) .. ' ' .. c:AddKey(3, 1) .. ' ' .. c:AddKey(-1, 1)",
         "1 3 0"},
        {"an unknown property accepted",
         "return pcall(function() V.AnimationClip.New('c', 1):SetCurve('', 'rotation.x', "
         "V.AnimationCurve.New()) end)",
         "false"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.body), c.result) << c.fault;
}

TEST_F(AnimationBindingsTest, AScriptBuildsAClipAndDrivesTheAnimator) {
    SceneObject* hero = SceneObject::Create("hero");
    // Puts the object on the Lua stack; the next line pops it into the global hero that the script
    // below reads.
    Lua::Push(lua, hero);
    lua_setglobal(lua, "hero");
    // The variable animator is not local, so later chunks can still reach it. The curve of walk
    // has slope 4 at both ends, which makes it a straight line from 0 to 4.
    Run(R"(
        local walk = V.AnimationClip.New("walk", 1)
        walk:SetCurve("", "localPosition.x", V.AnimationCurve.New({V.Keyframe.New(0, 0, 4, 4), V.Keyframe.New(1, 4, 4, 4)}))
        walk:AddEvent({time = 0.5, functionName = "nobody", stringParameter = "half"})
        animator = hero:AddComponent("VornEngine.Animator")
        animator:AddParameter("speed", V.AnimatorControllerParameterType.Int)
        animator:AddState("idle", V.AnimationClip.New("idle", 1))
        animator:AddState("walk", walk)
        animator:AddTransition("idle", "walk", {{mode = V.AnimatorConditionMode.Greater, parameter = "speed", threshold = 0}})
        animator:Play("idle")
    )");
    Engine::Get().Step(0.25f);
    EXPECT_EQ(Eval("return animator:GetCurrentStateName()"), "idle");
    Run("animator:SetInteger('speed', 2)");
    Engine::Get().Step(0.25f);  // over to "walk", at 0
    Engine::Get().Step(0.25f);
    // On that line, 0.25 s into walk gives x = 0.25 * 4 = 1.
    EXPECT_EQ(Eval("return animator:GetCurrentStateName() .. ' ' .. animator:GetStateTime() .. ' ' .. "
                   "hero.transform.localPosition.x .. ' ' .. animator:GetInteger('speed')"),
              "walk 0.25 1.0 2");
    // Here walk reaches 0.5 and its event finds no receiver, which gives the one log line checked
    // below.
    Engine::Get().Step(0.25f);
    EXPECT_EQ(Eval("return #V.AnimationClip.New('x', 2).events .. ' ' .. animator.layerCount"), "0 1");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0], "AnimationController: no receiver for animation event nobody");
}

}  // namespace
