// The scripts' handle on an object's animation controller: each call reaches the controller,
// Play enables it first and Stop freezes the pose; clip events calling "ani_event" reach
// eventFunc; without a controller every call does nothing.
#include <memory>
#include <string>

#include "engine/AnimationController.h"
#include "tests/ui/UiLuaFixture.h"
#include "ui/AniBehaviour.h"

using namespace VornEngine;

namespace {

// "door" with a controller (disabled, as a scene leaves it until played): "closed" goes to
// "open" on the trigger "knock"; "open" moves the door to x 10 over 1 s and fires "ani_event"
// with "opened" at its end; "shut" is on layer 1. The AniBehaviour is reached from Lua as `ani`.
class AniBehaviourTest : public UiLuaFixture {
protected:
    void SetUp() override {
        UiLuaFixture::SetUp();
        door = SceneObject::Create("door", canvas);
        animator = door->AddComponent<AnimationController>();
        animator->AddParameter("knock", AnimatorParameterType::Trigger);
        animator->AddParameter("times", AnimatorParameterType::Int);
        auto open = std::make_shared<AnimationClip>("open", 1.0f);
        open->SetCurve("", AnimatedProperty::LocalPositionX,
                       AnimationCurve({{0, 0, 10, 10}, {1, 10, 10, 10}}));
        open->AddEvent({1.0f, "ani_event", "opened"});
        AnimationState state;
        state.name = "open";
        state.clip = open;
        animator->AddState(state);
        animator->AddState({"closed", 1.0f});
        AnimatorTransition knock;
        knock.destination = "open";
        knock.conditions = {{AnimatorConditionMode::If, "knock", 0}};
        animator->AddTransition("closed", knock);
        animator->AddState({"shut", 1.0f}, animator->AddLayer("upper"));
        animator->SetEnabled(false);
        Global("ani", door->AddComponent<Qel::UI::AniBehaviour>());
        lua.DoString("ani.eventFunc = function(name) rec(name) end");
        Step(0.25f);
    }
    float X() const { return door->transform().localPosition.x; }

    SceneObject* door = nullptr;
    AnimationController* animator = nullptr;
};

TEST_F(AniBehaviourTest, EachCallReachesTheController) {
    lua.DoString("ani:Play('closed')");
    EXPECT_TRUE(animator->enabled()) << "Play left the controller disabled";
    EXPECT_EQ(animator->currentState(), "closed");
    lua.DoString("ani:SetInteger('times', 3)");
    EXPECT_EQ(animator->GetInteger("times"), 3);
    lua.DoString("ani:SetTrigger('knock')");
    Step(0.25f);
    EXPECT_EQ(animator->currentState(), "open") << "the trigger did not reach the controller";
    Step(0.5f);
    EXPECT_EQ(X(), 5);
    lua.DoString("ani:Stop()");
    EXPECT_FALSE(animator->enabled());
    Step(0.5f);
    EXPECT_EQ(X(), 5) << "the pose moved while stopped";
    EXPECT_EQ(Recorded(), "");
    lua.DoString("ani:Play('shut', 1, 0.5)");
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(animator->currentState(1), "shut");
    EXPECT_EQ(animator->stateTime(1), 0.5);
    Step(0.5f);
    EXPECT_EQ(X(), 10);
    EXPECT_EQ(Recorded(), "opened") << "the clip's event did not reach eventFunc";
    EXPECT_EQ(logs.size(), 0u);
}

TEST_F(AniBehaviourTest, EventsReachEventFuncOnlyWhenSetAndItsErrorsAreContained) {
    lua.DoString("ani:ani_event('direct')");
    EXPECT_EQ(Recorded(), "direct");
    lua.DoString("ani.eventFunc = nil  ani:ani_event('nobody')");
    EXPECT_EQ(Recorded(), "");
    lua.DoString("ani.eventFunc = function(name) rec(name) error('boom') end");
    lua.DoString("ani:Play('open', 0, 0.75)");
    Step(0.25f);
    Step(0.25f);
    EXPECT_EQ(Recorded(), "opened");
    EXPECT_EQ(CountLogged("boom"), 1) << "an error in eventFunc unlogged, or raised twice";
    EXPECT_EQ(CountLogged("no receiver"), 0);
}

TEST_F(AniBehaviourTest, WithoutAControllerEveryCallDoesNothing) {
    SceneObject* bare = SceneObject::Create("bare", canvas);
    Global("bare", bare);
    EXPECT_EQ(Eval(R"((function()
        local a = bare:AddComponent("Qel.UI.AniBehaviour")
        a.eventFunc = function(name) rec(name) end
        a:SetTrigger("knock")  a:SetInteger("times", 1)  a:Play("open")  a:Play("open", 0, 0.5)  a:Stop()
        a:ani_event("still heard")
        return a == bare:GetComponent("Qel.UI.AniBehaviour")
    end)())"),
              "true");
    EXPECT_EQ(Recorded(), "still heard");
    EXPECT_EQ(logs.size(), 0u);
}

}  // namespace
