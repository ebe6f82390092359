// The animation controller under virtual game time: each event fires once, in the first frame in
// which the state's time reaches it, into the named method of the object's components; the state
// stops at its end; an event that nobody receives, an unknown state and an event that plays its
// state again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AnimationController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MessageReceiver.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "tests/testkit/LogCapture.h"

using namespace VornEngine;

namespace {

struct Listener : Component, MessageReceiver {
    std::vector<std::string> got;  // "method(text)@frame"
    std::function<void(const std::string&)> also;
    Listener() {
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
        animation->AddState({"intro",
                             1.0f,
                             {{1.0f, "end", "done"},
                              {0.5f, "hit", "half"},
                              {0.0f, "hit", "zero"},
                              {1.5f, "hit", "after the end"}}});
        Engine::Get().Step(0.25f);  // frame 1: started
    }
    void TearDown() override { Engine::Reset(); }

    SceneObject* o = nullptr;
    AnimationController* animation = nullptr;
    Listener* listener = nullptr;
    std::vector<std::string> errors;
};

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
    Engine::Get().Step(2.0f);  // frame 6: past the end, clamped
    EXPECT_EQ(listener->got.back(), "end(done)@6");
    EXPECT_EQ(animation->stateTime(), 1.0);
    EXPECT_EQ(listener->got.size(), 3u) << "an event after the state's length never fires";
}

TEST_F(AnimationControllerTest, ADisabledControllerHoldsItsTime) {
    animation->Play("intro");
    Engine::Get().Step(0.25f);  // frame 2: 0.25
    animation->SetEnabled(false);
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
        if (text == "done" && replays++ == 0) animation->Play("intro");
    };
    animation->Play("intro");
    for (int i = 0; i < 4; ++i) Engine::Get().Step(0.25f);  // frames 2..5
    EXPECT_EQ(listener->got.back(), "end(done)@5");
    EXPECT_TRUE(animation->isPlaying());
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

    animation->AddState({"quiet", 0.5f, {{0.25f, "nobody_has_this", "x"}}});
    animation->Play("quiet");
    for (int i = 0; i < 3; ++i) Engine::Get().Step(0.25f);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("no receiver for animation event nobody_has_this"), std::string::npos);
    EXPECT_TRUE(listener->got.empty());
    EXPECT_FALSE(animation->isPlaying());
}

}  // namespace
