// Easing curves by selector and value tweens: steps per frame, the exact last step, zero and
// negative durations, cancelling, owners that go away, steps that throw.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/Easing.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"

namespace VornEngine {
namespace {

// Checks easing curves as plain functions, then the tweens that apply them over time. The tween
// fixture creates one owner object, advances the engine in frames of 0.1 s, and gathers the values
// passed to the step callbacks in a shared vector. Tests start a tween, run frames and compare how
// many steps came and with which values. Starting a tween steps nothing by itself; the first value
// arrives with the next frame.
TEST(EasingTest, EverySelectorAtStartMiddleAndEnd) {
    // The value at t = 0.5 tells the curves (and their order) apart; every curve starts at 0 and
    // ends at 1.
    struct Case {
        int selector;
        // May lie outside 0 to 1, as curves can overshoot: selector 26 is at -0.0876975 halfway
        // and selector 34 at 1.5.
        double middle;
    } cases[] = {
        {1, 0.5},  {2, 0.75},        {3, 0.25},       {4, 0.5},  {5, 0.125},      {6, 0.875},
        {7, 0.5},  {8, 0.0625},      {9, 0.9375},     {10, 0.5}, {11, 0.03125},   {12, 0.96875},
        {13, 0.5}, {14, 0.292893},   {15, 0.707107},  {16, 0.5}, {17, 0.03125},   {18, 0.96875},
        {19, 0.5}, {20, 0.133975},   {21, 0.866025},  {22, 0.5}, {23, 0.234375},  {24, 0.765625},
        {25, 0.5}, {26, -0.0876975}, {27, 1.0876975}, {28, 0.5}, {29, -0.015625}, {30, 1.015625},
        {31, 0.5}, {32, 1.176777},   {33, 0.5},       {34, 1.5}, {0, 0.5},        {35, 0.5},
        {-3, 0.5},  // unknown selectors are linear
    };
    for (auto& c : cases) {
        EXPECT_EQ(Easing::Evaluate(c.selector, 0), 0) << c.selector;
        EXPECT_NEAR(Easing::Evaluate(c.selector, 0.5f), c.middle, 1e-5) << c.selector;
        EXPECT_EQ(Easing::Evaluate(c.selector, 1), 1) << c.selector;
    }
    // Unclamped, a quadratic would give 2 x 2 = 4 here.
    EXPECT_EQ(Easing::Evaluate(Easing::QuadIn, 2), 1) << "t past the end is not clamped";
    // NaN counts as the start, so it does not spread into the animated value.
    EXPECT_EQ(Easing::Evaluate(Easing::QuadIn, std::nanf("")), 0);
}

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        owner = SceneObject::Create("bar");
    }
    void Frames(int n) { Engine::Get().RunFrames(n, 0.1f); }
    SceneObject* owner = nullptr;
    std::vector<float> steps;
};

TEST_F(TweenTest, StepsEveryFrameAndEndsOnTheEndValueExactly) {
    Tween::Value(owner, 0.2f, 0.9f, 0.35f, Easing::Linear, [this](float v) { steps.push_back(v); });
    EXPECT_TRUE(Tween::IsTweening(owner));
    Frames(6);
    // With 0.1 s frames and a duration of 0.35 s, steps fall at 0.1, 0.2 and 0.3, and the fourth
    // frame passes the end. The last two of the six frames add nothing.
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_NEAR(steps[0], 0.2f + 0.7f * (0.1f / 0.35f), 1e-5);
    EXPECT_NEAR(steps[2], 0.2f + 0.7f * (0.3f / 0.35f), 1e-5);
    // Compared exactly, because start plus difference can miss 0.9 by a rounding error.
    EXPECT_EQ(steps[3], 0.9f) << "the last step is not the end value exactly";
    EXPECT_FALSE(Tween::IsTweening(owner));
    EXPECT_EQ(Tween::count(), 0);
}

TEST_F(TweenTest, ZeroOrNegativeDurationIsOneFinalStep) {
    // NaN belongs here too: it compares false with everything, so a plain "duration <= 0" test
    // would let it through.
    for (float duration : {0.0f, -1.0f, std::nanf("")}) {
        steps.clear();
        // BackOut overshoots on its way, yet the only value delivered must be the end value, 5.
        Tween::Value(owner, 1, 5, duration, Easing::BackOut, [this](float v) { steps.push_back(v); });
        EXPECT_TRUE(steps.empty()) << "stepped before the next frame";
        Frames(3);
        EXPECT_EQ(steps, (std::vector<float>{5})) << duration;
    }
}

TEST_F(TweenTest, CancelAndOwnersThatGoAway) {
    auto* other = SceneObject::Create("other");
    std::vector<float> otherSteps;
    Tween::Value(owner, 0, 1, 1, Easing::Linear, [this](float v) { steps.push_back(v); });
    // A second tween on the same owner runs beside the first, so one frame gives two steps, and
    // one Cancel must stop both.
    Tween::Value(owner, 0, 1, 1, Easing::Linear, [this](float v) { steps.push_back(v); });
    Tween::Value(other, 0, 1, 1, Easing::Linear, [&](float v) { otherSteps.push_back(v); });
    Frames(1);
    Tween::Cancel(owner);
    Frames(2);
    EXPECT_EQ(steps.size(), 2u) << "a cancelled tween stepped";
    EXPECT_EQ(otherSteps.size(), 3u) << "cancelling one object stopped another's tween";
    // The tween's owner disappears between frames with the tween still unfinished; it must end
    // without another call to its callback.
    Object::DestroyAtOnce(other);
    Frames(2);
    EXPECT_EQ(otherSteps.size(), 3u) << "a tween stepped for a destroyed owner";

    // A step that cancels its own object's tweens and starts a new one: the new one waits a frame.
    steps.clear();
    // The callback changes the set of tweens while they are being stepped, and cancels the very
    // tween that is calling it.
    Tween::Value(owner, 0, 1, 1, Easing::Linear, [this](float v) {
        steps.push_back(v);
        Tween::Cancel(owner);
        Tween::Value(owner, 10, 20, 0, Easing::Linear, [this](float w) { steps.push_back(w); });
    });
    Frames(1);
    EXPECT_EQ(steps.size(), 1u);
    Frames(2);
    // The first frame gives 0.1 of the 1 s tween; the replacement has no duration, so it gives its
    // end value 20 once and is over.
    EXPECT_EQ(steps, (std::vector<float>{0.1f, 20}));
}

TEST_F(TweenTest, AThrowingStepIsLoggedAndTheTweenGoesOn) {
    int errors = 0;
    // The comparison adds 1 for exception entries and 0 for other log types.
    Log::Subscribe(
        [&](const std::string&, const std::string&, LogType t) { errors += t == LogType::Exception; });
    Tween::Value(owner, 0, 1, 0.2f, Easing::Linear, [this](float v) {
        steps.push_back(v);
        throw std::runtime_error("step failed");
    });
    Frames(3);
    // A duration of 0.2 s takes two frames. The throw in the first must not drop the tween, and
    // the third frame adds no step.
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_EQ(errors, 2);
    // Left unfinished on purpose, so that Reset has a running tween to remove.
    Tween::Value(owner, 0, 1, 1, Easing::Linear, [](float) {});
    Engine::Reset();
    EXPECT_EQ(Tween::count(), 0) << "Reset left tweens";
}

}  // namespace
}  // namespace VornEngine
