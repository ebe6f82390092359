// The fixed-step pump: how many steps a frame runs, their place before Update, the step's
// length seen by FixedUpdate, and the refused step lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace VornEngine {
namespace {

// Drives the engine's frame pump with chosen frame lengths and counts the fixed steps that come
// out. Counter sits on a scene object and records how often FixedUpdate ran, the delta time seen
// there and, when a journal is attached, the order of fixed and ordinary updates. The fixture
// resets the engine and creates a new Counter in SetUp, so counts start from zero.
class Counter : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    int fixed = 0;
    float fixedDelta = 0;

protected:
    void FixedUpdate() override {
        ++fixed;
        // Must be read inside the step: once the steps are over, deltaTime gives the frame's own
        // length again.
        fixedDelta = Time::deltaTime();
        if (journal) journal->push_back("fixed");
    }
    void Update() override {
        if (journal) journal->push_back("update");
    }
};

class FixedStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        counter = SceneObject::Create("pump")->AddComponent<Counter>();
    }
    void TearDown() override { Engine::Reset(); }
    Counter* counter = nullptr;
};

TEST_F(FixedStepTest, StepsPerFrameFollowGameTime) {
    struct Case {
        const char* what;
        float dt;
        int frames;
        // Expected total over all frames at the default 0.02 s step. Three frames of 1/60 s make
        // 0.05 s, so two steps run and 0.01 s is left; a 1 s frame is cut to 1/3 s, and 0.333 /
        // 0.02 = 16.7 gives 16.
        int steps;
    } cases[] = {
        {"frames as long as a step: one each", 0.02f, 5, 5},
        {"1/60: the remainder carries over", 1.0f / 60, 3, 2},
        {"1/60 for a second: fifty", 1.0f / 60, 60, 50},
        {"a frame shorter than a step runs none", 0.01f, 1, 0},
        {"two half steps make one", 0.01f, 2, 1},
        {"a long frame runs several", 0.05f, 2, 5},
        {"a frame over a third of a second is cut to a third", 1.0f, 1, 16},
        {"a paused frame runs none", 0.0f, 3, 0},
    };
    for (const Case& c : cases) {
        // Called by hand for each case so that neither the count nor an unused remainder carries
        // into the next one.
        SetUp();
        Engine::Get().RunFrames(c.frames, c.dt);
        EXPECT_EQ(counter->fixed, c.steps) << c.what;
        TearDown();
    }
}

TEST_F(FixedStepTest, FixedStepsRunBeforeUpdateWithTheStepAsDeltaTime) {
    std::vector<std::string> journal;
    counter->journal = &journal;
    Engine::Get().Step(0.04f);
    EXPECT_EQ(journal, (std::vector<std::string>{"fixed", "fixed", "update"}));
    EXPECT_FLOAT_EQ(counter->fixedDelta, 0.02f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.04f);  // the frame's own again after the steps
    EXPECT_NEAR(Time::fixedTime(), 0.04, 1e-9);
}

TEST_F(FixedStepTest, StepLengthCanBeSetAndBadLengthsAreRefused) {
    Engine::Get().SetFixedDeltaTime(0.05f);
    // Ten frames of 0.025 s make 0.25 s, which is five steps of 0.05 s.
    Engine::Get().RunFrames(10, 0.025f);
    EXPECT_EQ(counter->fixed, 5);
    for (float bad : {0.0f, -1.0f, NAN, INFINITY, 1e-6f}) {
        // A refused length leaves the earlier 0.05 in force and does not bring back the default;
        // 1e-6 shows that a positive, finite length can still be too small.
        Engine::Get().SetFixedDeltaTime(bad);
        EXPECT_FLOAT_EQ(Engine::Get().fixedDeltaTime(), 0.05f) << bad;
    }
    Engine::Reset();
    EXPECT_FLOAT_EQ(Engine::Get().fixedDeltaTime(), 0.02f);
}

}  // namespace
}  // namespace VornEngine
