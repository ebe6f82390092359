// The animation controller under virtual game time: each event fires once, in the first frame in
// which the state's time reaches it, into the named method of the object's components; the state
// stops at its end; an event that nobody receives, an unknown state and an event that plays its
// state again. Then parameters and the transitions they decide, clips keying position, scale,
// colour and sprite, a disabled controller freezing the pose, layers, loops and plays from a
// normalized time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationController.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MessageReceiver.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "tests/testkit/LogCapture.h"

using namespace VornEngine;

namespace {

// Steps animation controllers through frames of chosen length and checks what they played, fired
// and wrote. Three fixtures build a scene each: one state with events, a set of states joined by
// transitions, and a clip that poses a small hierarchy. Tests call Play between frames; the next
// Step advances the state's time, fires the events it has reached and applies the curves. This
// listener notes its events with the frame they came in, so a late, early or repeated one shows up
// as a different list.
struct Listener : Component, MessageReceiver {
    std::vector<std::string> got;  // "method(text)@frame"
    // Runs after the event has been recorded, for a test that wants to act from inside an event.
    std::function<void(const std::string&)> also;
    Listener() {
        // Events find their method by name, and these are the two names that the intro state uses.
        // The lambda copies the pointer, which stays valid because it points to a string literal.
        for (const char* name : {"hit", "end"})
            RegisterMethod(name, [this, name](const std::string& text) {
                got.push_back(std::string(name) + "(" + text + ")@" + std::to_string(Time::frameCount()));
                if (also) also(text);
            });
    }
};

class AnimationControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        VornTest::CaptureLog(errors, {LogType::Error});
        o = SceneObject::Create("anim");
        animation = o->AddComponent<AnimationController>();
        listener = o->AddComponent<Listener>();
        // The events are given out of time order, and one lies at 1.5, beyond the length of 1, to
        // show that firing follows time and stops at the end.
        animation->AddState({"intro",
                             1.0f,
                             {{1.0f, "end", "done"},
                              {0.5f, "hit", "half"},
                              {0.0f, "hit", "zero"},
                              {1.5f, "hit", "after the end"}}});
        // Uses up frame 1, so that a Play at the start of a test comes before frame 2; the frame
        // numbers in the expected lists count on it.
        Engine::Get().Step(0.25f);  // frame 1: started
    }
    void TearDown() override { Engine::Reset(); }

    SceneObject* o = nullptr;
    AnimationController* animation = nullptr;
    Listener* listener = nullptr;
    std::vector<std::string> errors;
};

// The event at 0 fires in the first frame after Play although that frame already ends at 0.25, so
// the start of the state counts as passed. Frames 6 to 9 add nothing: the time is held at 1.0, and
// the state stays current though it no longer plays. Steps of 0.25 add up without rounding, which
// is why the time can be compared exactly.
TEST_F(AnimationControllerTest, EventsFireOnceAtTheirTimesInGameTime) {
    ASSERT_TRUE(animation->Play("intro"));                  // between frames 1 and 2
    for (int i = 0; i < 8; ++i) Engine::Get().Step(0.25f);  // frames 2..9
    // 0.25 of game time per frame from the Play on: 0.5 at frame 3, 1.0 at frame 5.
    EXPECT_EQ(listener->got, (std::vector<std::string>{"hit(zero)@2", "hit(half)@3", "end(done)@5"}));
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(animation->stateTime(), 1.0);
    EXPECT_EQ(animation->currentState(), "intro");
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnimationControllerTest, TheFrameTimeDecidesNotTheFrameCount) {
    animation->Play("intro");
    Engine::Get().Step(0.125f);  // frame 2: 0.125
    Engine::Get().Step(0.25f);   // frame 3: 0.375
    Engine::Get().Step(0.125f);  // frame 4: 0.5
    Engine::Get().Step(0.25f);   // frame 5: 0.75
    EXPECT_EQ(listener->got, (std::vector<std::string>{"hit(zero)@2", "hit(half)@4"}));
    // 0.75 + 2.0 = 2.75 would also pass the event at 1.5, but the time stops at 1.0 and that event
    // stays silent.
    Engine::Get().Step(2.0f);  // frame 6: past the end, clamped
    EXPECT_EQ(listener->got.back(), "end(done)@6");
    EXPECT_EQ(animation->stateTime(), 1.0);
    EXPECT_EQ(listener->got.size(), 3u) << "an event after the state's length never fires";
}

TEST_F(AnimationControllerTest, ADisabledControllerHoldsItsTime) {
    animation->Play("intro");
    Engine::Get().Step(0.25f);  // frame 2: 0.25
    animation->SetEnabled(false);
    // 2.5 s go by for the engine and none for the state, so the next enabled frame goes from 0.25
    // to 0.5.
    for (int i = 0; i < 10; ++i) Engine::Get().Step(0.25f);  // frames 3..12
    EXPECT_EQ(listener->got, (std::vector<std::string>{"hit(zero)@2"}));
    animation->SetEnabled(true);
    Engine::Get().Step(0.25f);  // frame 13: 0.5
    EXPECT_EQ(listener->got.back(), "hit(half)@13");
}

TEST_F(AnimationControllerTest, PlayingAgainRestartsTheStateAndItsEvents) {
    // The end event plays the state again: the walk ends there, and the new run fires from 0 in
    // the next frame, not in a loop within one frame.
    int replays = 0;
    listener->also = [&](const std::string& text) {
        // The short circuit makes replays count done events alone; the first one restarts the
        // state, a later one would let it end.
        if (text == "done" && replays++ == 0) animation->Play("intro");
    };
    animation->Play("intro");
    for (int i = 0; i < 4; ++i) Engine::Get().Step(0.25f);  // frames 2..5
    EXPECT_EQ(listener->got.back(), "end(done)@5");
    EXPECT_TRUE(animation->isPlaying());
    // The restart happened while frame 5 was being processed, and no part of that frame is spent
    // on the new run.
    EXPECT_EQ(animation->stateTime(), 0.0);
    Engine::Get().Step(0.25f);
    EXPECT_EQ(listener->got,
              (std::vector<std::string>{"hit(zero)@2", "hit(half)@3", "end(done)@5", "hit(zero)@6"}));
}

TEST_F(AnimationControllerTest, UnknownStatesAndUnreceivedEventsAreLogged) {
    EXPECT_FALSE(animation->Play("outro"));
    EXPECT_FALSE(animation->isPlaying());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no state named 'outro'"), std::string::npos) << errors[0];

    // Three frames take the state past 0.25 and beyond its end at 0.5, and the missing receiver is
    // still reported just once.
    animation->AddState({"quiet", 0.5f, {{0.25f, "nobody_has_this", "x"}}});
    animation->Play("quiet");
    for (int i = 0; i < 3; ++i) Engine::Get().Step(0.25f);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("no receiver for animation event nobody_has_this"), std::string::npos);
    EXPECT_TRUE(listener->got.empty());
    EXPECT_FALSE(animation->isPlaying());
}

// ---- parameters and transitions -------------------------------------------------------------

AnimatorTransition To(std::string destination, std::vector<AnimatorCondition> conditions) {
    AnimatorTransition t;
    t.destination = std::move(destination);
    t.conditions = std::move(conditions);
    return t;
}

// "idle" with transitions, in this order, to "run" (speed > 0.5), "three" (count == 3), "jump"
// (trigger jump), "land" (grounded and count != 0); "run" goes back to "idle" when speed < 0.5.
class AnimatorTransitionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        // SetUp is also called directly, once per row of the transition table, so what an earlier
        // row logged has to be dropped here.
        warnings.clear();
        VornTest::CaptureLog(warnings, {LogType::Warning, LogType::Error});
        animator = SceneObject::Create("hero")->AddComponent<AnimationController>();
        animator->AddParameter("speed", AnimatorParameterType::Float);
        animator->AddParameter("count", AnimatorParameterType::Int);
        animator->AddParameter("grounded", AnimatorParameterType::Bool);
        animator->AddParameter("jump", AnimatorParameterType::Trigger);
        for (const char* name : {"idle", "run", "three", "jump", "land"}) animator->AddState({name, 1.0f});
        using M = AnimatorConditionMode;
        // The order of these calls matters: with count 3 and grounded set, both three and land
        // hold, and the one added earlier wins.
        animator->AddTransition("idle", To("run", {{M::Greater, "speed", 0.5f}}));
        animator->AddTransition("idle", To("three", {{M::Equals, "count", 3}}));
        animator->AddTransition("idle", To("jump", {{M::If, "jump", 0}}));
        animator->AddTransition("idle", To("land", {{M::If, "grounded", 0}, {M::NotEqual, "count", 0}}));
        animator->AddTransition("run", To("idle", {{M::Less, "speed", 0.5f}}));
        animator->Play("idle");
        // Brings idle to 0.25 with nothing set; one more frame of 0.25 then shows either idle at
        // 0.5 or a destination at 0.
        Engine::Get().Step(0.25f);
    }
    void TearDown() override { Engine::Reset(); }

    AnimationController* animator = nullptr;
    std::vector<std::string> warnings;
};

TEST_F(AnimatorTransitionsTest, ConditionsPickTheFirstTransitionThatHolds) {
    using Set = std::function<void(AnimationController*)>;
    struct Case {
        const char* fault;
        Set set;
        const char* state;
    } cases[] = {
        {"a transition taken with nothing set", [](auto*) {}, "idle"},
        {"a float above its threshold ignored", [](auto* a) { a->SetFloat("speed", 0.75f); }, "run"},
        {"Greater taken at the threshold itself", [](auto* a) { a->SetFloat("speed", 0.5f); }, "idle"},
        {"an int equal to its threshold ignored", [](auto* a) { a->SetInteger("count", 3); }, "three"},
        {"an int that differs taken as equal", [](auto* a) { a->SetInteger("count", 2); }, "idle"},
        {"a trigger ignored", [](auto* a) { a->SetTrigger("jump"); }, "jump"},
        {"a reset trigger still taken",
         [](auto* a) {
             a->SetTrigger("jump");
             a->ResetTrigger("jump");
         },
         "idle"},
        {"one condition of two enough", [](auto* a) { a->SetBool("grounded", true); }, "idle"},
        {"both conditions not enough",
         [](auto* a) {
             a->SetBool("grounded", true);
             a->SetInteger("count", 1);
         },
         "land"},
        {"a later transition before an earlier one",
         [](auto* a) {
             a->SetBool("grounded", true);
             a->SetInteger("count", 3);
         },
         "three"},
        {"a value of the wrong type stored", [](auto* a) { a->SetInteger("speed", 5); }, "idle"},
    };
    for (const Case& c : cases) {
        // Each row needs a fresh animator, as values and triggers left by the row before would
        // decide this one too.
        SetUp();
        c.set(animator);
        Engine::Get().Step(0.25f);
        EXPECT_EQ(animator->currentState(), c.state) << c.fault;
        // A state just entered stands at 0 in the frame of the transition, while idle has gone on
        // from 0.25 to 0.5.
        EXPECT_EQ(animator->stateTime(), c.state == std::string("idle") ? 0.5 : 0.0) << c.fault;
    }
    // These checks concern the last row only, the one that sets the Float speed through
    // SetInteger: the value stays 0 and a warning is logged. The SetUp of each row empties the
    // list, so that row has to remain the last.
    EXPECT_EQ(animator->GetFloat("speed"), 0.0f);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "AnimationController: no Int parameter named 'speed'");
}

TEST_F(AnimatorTransitionsTest, ATriggerWaitsUntilATransitionUsesItAndIsThenReset) {
    animator->SetFloat("speed", 1);
    Engine::Get().Step(0.25f);
    ASSERT_EQ(animator->currentState(), "run");
    animator->SetTrigger("jump");  // "run" has no use for it
    Engine::Get().Step(0.25f);
    EXPECT_EQ(animator->currentState(), "run");
    EXPECT_TRUE(animator->GetBool("jump")) << "a trigger lost by a transition that does not read it";
    animator->SetFloat("speed", 0);
    // With speed 0, below 0.5, run goes back to idle. The trigger has been set all along, yet jump
    // follows only in the next frame: here one frame takes one transition.
    Engine::Get().Step(0.25f);
    EXPECT_EQ(animator->currentState(), "idle");
    Engine::Get().Step(0.25f);
    EXPECT_EQ(animator->currentState(), "jump");
    EXPECT_FALSE(animator->GetBool("jump")) << "the trigger would fire the transition again";
}

TEST_F(AnimatorTransitionsTest, AnExitTimeTransitionStartsItsDestinationInTheSameFrame) {
    struct Listener : Component, MessageReceiver {
        std::vector<std::string> got;
        Listener() {
            RegisterMethod("mark", [this](const std::string& t) {
                got.push_back(t + "@" + std::to_string(Time::frameCount()));
            });
        }
    };
    auto* listener = animator->sceneObject()->AddComponent<Listener>();
    animator->AddState({"intro", 0.5f, {{0.0f, "mark", "intro"}}});
    animator->AddState({"loop", 1.0f, {{0.0f, "mark", "loop"}}});
    AnimatorTransition out = To("loop", {});
    // exitTime is a fraction of the state's length: 1 means the end of intro, at 0.5 s. With no
    // conditions, the time alone decides.
    out.hasExitTime = true;
    out.exitTime = 1;
    animator->AddTransition("intro", out);
    EXPECT_FALSE(animator->AddTransition("intro", To("nowhere", {})));
    animator->Play("intro");    // between frames 1 and 2
    Engine::Get().Step(0.25f);  // frame 2: 0.25
    Engine::Get().Step(0.25f);  // frame 3: 0.5, the end: over to "loop"
    EXPECT_EQ(listener->got, (std::vector<std::string>{"intro@2", "loop@3"}));
    EXPECT_EQ(animator->currentState(), "loop");
    EXPECT_TRUE(animator->isPlaying());
    Engine::Get().Step(0.25f);
    // Frame 3 left loop at 0 and fired its event there; frame 4 is the first to add time.
    EXPECT_EQ(animator->stateTime(), 0.25) << "the destination's time starts in the frame after";
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"AnimationController: no state named 'nowhere' on layer 0"}));
}

// ---- clips -----------------------------------------------------------------------------------

std::shared_ptr<Sprite> Named(const char* name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return s;
}

// "root" with its child "arm", an image; the clip "wave" (1 s) moves root along x from 0 to 10,
// scales the arm's y from 1 to 3, fades its alpha from 1 to 0 (all with flat tangents) and
// shows sprite "a" from 0 and "b" from 0.5. A curve for a missing child is skipped.
class AnimatorClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        errors.clear();
        VornTest::CaptureLog(errors, {LogType::Error});
        root = SceneObject::Create("root");
        arm = SceneObject::Create("arm", root);
        image = arm->AddComponent<Image>();
        auto clip = std::make_shared<AnimationClip>("wave", 1.0f);
        // Curve paths are relative to the object with the animator: an empty path is root itself,
        // and arm is its child of that name.
        clip->SetCurve("", AnimatedProperty::LocalPositionX, AnimationCurve({{0, 0}, {1, 10}}));
        clip->SetCurve("arm", AnimatedProperty::LocalScaleY, AnimationCurve({{0, 1}, {1, 3}}));
        clip->SetCurve("arm", AnimatedProperty::ColorA, AnimationCurve({{0, 1}, {1, 0}}));
        // If the lookup fell back to root, the constant 7 would show up in its y, which the first
        // test checks to be 0.
        clip->SetCurve("gone", AnimatedProperty::LocalPositionY, AnimationCurve({{0, 7}}));
        // The later key is added first, so the tests also show that sprite keys are applied by
        // time and not by the order they were added.
        clip->AddSpriteKey("arm", 0.5f, Named("b"));
        clip->AddSpriteKey("arm", 0, Named("a"));
        animator = root->AddComponent<AnimationController>();
        AnimationState wave;
        wave.name = "wave";
        wave.clip = clip;
        animator->AddState(wave);
        Engine::Get().Step(0.25f);
    }
    void TearDown() override { Engine::Reset(); }
    // "x scaleY alpha sprite" after one frame of dt.
    std::string Frame(float dt) {
        Engine::Get().Step(dt);
        // std::to_string writes six decimals; cutting the trailing zeros turns 1.562500 into
        // 1.5625, and 5.000000 into a 5 with a bare point, which the next check removes. The point
        // stops the cut, so 10.000000 becomes 10 and not 1.
        auto text = [](float v) {
            std::string s = std::to_string(v);
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.') s.pop_back();
            return s;
        };
        return text(root->transform().localPosition.x) + " " + text(arm->transform().localScale.y) + " " +
               text(image->color.a) + " " + (image->sprite ? image->sprite->name : "-");
    }

    SceneObject* root = nullptr;
    SceneObject* arm = nullptr;
    Image* image = nullptr;
    AnimationController* animator = nullptr;
    std::vector<std::string> errors;
};

TEST_F(AnimatorClipTest, AClipKeysPositionScaleColourAndSprite) {
    animator->Play("wave");
    // Flat tangents: the value at s is v0 + (v1 - v0) * (3s^2 - 2s^3); 0.15625 of the way at s = 0.25.
    EXPECT_EQ(Frame(0.25f), "1.5625 1.3125 0.84375 a");
    EXPECT_EQ(Frame(0.25f), "5 2 0.5 b");
    EXPECT_EQ(Frame(0.5f), "10 3 0 b");
    EXPECT_EQ(Frame(0.5f), "10 3 0 b") << "held at the last keys after the end";
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_EQ(root->transform().localPosition.y, 0) << "a curve of a missing path wrote elsewhere";
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnimatorClipTest, DisabledThePoseFreezesAndResumesWhereItStood) {
    animator->Play("wave");
    ASSERT_EQ(Frame(0.5f), "5 2 0.5 b");
    animator->SetEnabled(false);
    root->transform().localPosition.x = 100;  // a script moves it meanwhile
    // The 100 must survive each frame: a disabled controller writes nothing, so a script's changes
    // to the pose stay.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Frame(0.25f), "100 2 0.5 b") << i;
    EXPECT_EQ(animator->stateTime(), 0.5);
    animator->SetEnabled(true);
    // Goes on from 0.5 to 0.75, where 3s^2 - 2s^3 = 0.84375: x becomes 8.4375 and the 100 is
    // overwritten.
    EXPECT_EQ(Frame(0.25f), "8.4375 2.6875 0.15625 b");
}

TEST_F(AnimatorClipTest, PlayFromANormalizedTimeOnALayer) {
    struct Case {
        const char* fault;
        bool loop;
        // A fraction of the clip's length. A loop wraps it, so 1.25 becomes 0.25 and -0.25 becomes
        // 0.75; without a loop it is held between 0 and 1. The rows with NaN and infinity start at
        // 0.
        float normalizedTime;
        double time;  // after the frame of the Play (no time passes in it)
    } cases[] = {
        {"a start inside the clip ignored", false, 0.5f, 0.5},
        {"a looping start past the end not wrapped", true, 1.25f, 0.25},
        {"a looping start before 0 not wrapped", true, -0.25f, 0.75},
        {"a start past the end of a clip that ends not held", false, 1.5f, 1.0},
        {"a start before 0 not held", false, -1, 0},
        {"a start that is not a number", false, std::numeric_limits<float>::quiet_NaN(), 0},
        {"an infinite start on a loop", true, std::numeric_limits<float>::infinity(), 0},
    };
    for (const Case& c : cases) {
        SetUp();
        auto clip = std::make_shared<AnimationClip>("spin", 1.0f);
        clip->loop = c.loop;
        // Slope 1 at both ends makes z equal to the clip's time, so the position tells where the
        // clip was sampled.
        clip->SetCurve("arm", AnimatedProperty::LocalPositionZ, AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}));
        int upper = animator->AddLayer("upper");
        AnimationState spin;
        spin.name = "spin";
        spin.clip = clip;
        animator->AddState(spin, upper);
        EXPECT_FALSE(animator->Play("spin", 0, 0)) << "a state of another layer played";
        // Layer -1 leaves the choice of layer to the controller, which finds spin on the upper
        // one.
        ASSERT_TRUE(animator->Play("spin", -1, c.normalizedTime)) << c.fault;
        Engine::Get().Step(0);  // samples at the start time
        EXPECT_EQ(animator->currentState(upper), "spin") << c.fault;
        EXPECT_EQ(animator->currentState(0), "") << c.fault;
        EXPECT_DOUBLE_EQ(arm->transform().localPosition.z, c.time) << c.fault;
        // The one error comes from the Play on layer 0; odd start times such as NaN are corrected
        // without an error.
        EXPECT_EQ(errors.size(), 1u) << c.fault;
    }
    EXPECT_FALSE(animator->Play("spin", 7, 0));
}

TEST_F(AnimatorClipTest, ALaterLayerOverridesAndALoopFiresItsEventsEveryPass) {
    struct Listener : Component, MessageReceiver {
        std::vector<std::string> got;
        Listener() {
            RegisterMethod("beat", [this](const std::string& t) {
                got.push_back(t + "@" + std::to_string(Time::frameCount()));
            });
        }
    };
    auto* listener = root->AddComponent<Listener>();
    auto loop = std::make_shared<AnimationClip>("loop", 1.0f);
    loop->loop = true;
    // A single key holds for the whole clip, so this layer asks for x = -1 at all times.
    loop->SetCurve("", AnimatedProperty::LocalPositionX, AnimationCurve({{0, -1}}));
    loop->AddEvent({0.0f, "beat", "start"});
    loop->AddEvent({0.5f, "beat", "half"});
    int upper = animator->AddLayer("upper");
    AnimationState s;
    s.name = "loop";
    s.clip = loop;
    animator->AddState(s, upper);
    animator->Play("wave");
    animator->Play("loop", upper, 0);
    // In these 1.5 s the loop reaches 1.0 at frame 5, which wraps to 0 and fires start again, then
    // half at frame 7. The base layer's wave ends at frame 5 and holds its last pose.
    for (int i = 0; i < 6; ++i) Engine::Get().Step(0.25f);  // frames 2..7
    EXPECT_EQ(root->transform().localPosition.x, -1) << "the upper layer's pose lost to the base layer";
    EXPECT_EQ(arm->transform().localScale.y, 3) << "the base layer's other curves stay";
    EXPECT_EQ(listener->got, (std::vector<std::string>{"start@2", "half@3", "start@5", "half@7"}));
    EXPECT_TRUE(animator->isPlaying(upper));
    EXPECT_EQ(animator->stateTime(upper), 0.5);
    EXPECT_EQ(animator->GetLayerName(upper), "upper");
    EXPECT_EQ(animator->GetLayerName(0), AnimationController::kBaseLayer);
}

}  // namespace
