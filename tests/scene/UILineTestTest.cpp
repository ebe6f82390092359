// The line test's curve: its points at a fixed step of 0.25 (and of 0.3, which passes 1), handed
// to the line renderer once there are two, and no renderer needed to work it out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/LineRenderer.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "scene/UILineTest.h"
#include "tests/testkit/LogCapture.h"

using namespace VornEngine;

namespace {

// Steps the line component through a reset engine and compares the points it hands to the
// renderer, and the messages it logs, with worked values. SetUp and TearDown both reset the engine
// around a test. CaptureLog keeps a reference to `logs`, so the tests simply read that list after
// stepping.
class UILineTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        VornTest::CaptureLog(logs);
    }
    void TearDown() override { Engine::Reset(); }
    std::vector<std::string> logs;
};

// A size mismatch returns from this helper, which keeps the loop inside `got`; the calling test
// goes on. x and y allow for float rounding, while z must be exactly 0.
void ExpectPoints(const std::vector<Vector3>& got, const std::vector<Vector3>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-5) << what << ", point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-5) << what << ", point " << i;
        EXPECT_EQ(got[i].z, 0) << what << ", point " << i;
    }
}

}  // namespace

// The expected points follow x = -5 + 10t and y = 10t - 7t*t, with t growing by the step from 0: t
// = 0.3 gives x = -2 and y = 3 - 0.63 = 2.37.
TEST_F(UILineTestTest, DrawsTheCurveOnePointPerPhysicsStepUntilTimePassesOne) {
    struct Case {
        float step;
        std::vector<Vector3> points;
        const char* lastLog;
        const char* what;
    } cases[] = {
        {0.25f,
         {{-5, 0, 0}, {-2.5f, 2.0625f, 0}, {0, 3.25f, 0}, {2.5f, 3.5625f, 0}},
         "1",
         "at 0.25: time 1 finds no third point after index 1; at 0.5 the point is (0, 3.25, 0)"},
        {0.3f,
         {{-5, 0, 0}, {-2, 2.37f, 0}, {1, 3.48f, 0}, {4, 3.33f, 0}},
         "1.2 3",
         "at 0.3: past 1 the time and the number of points are logged"},
    };
    for (auto& c : cases) {
        Engine::Reset();
        logs.clear();
        VornTest::CaptureLog(logs);
        Engine::Get().SetFixedDeltaTime(c.step);
        SceneObject* o = SceneObject::Create("line");
        auto* line = o->AddComponent<LineRenderer>();
        // Set away from 1, so that the checks below prove the component writes both widths.
        line->startWidth = line->endWidth = 0.25f;
        o->AddComponent<UILineTest>();
        Engine::Get().Step(c.step);
        EXPECT_EQ(line->positionCount(), 0) << "one point is not drawn; " << c.what;
        EXPECT_EQ(line->startWidth, 1) << c.what;
        EXPECT_EQ(line->endWidth, 1) << c.what;
        Engine::Get().RunFrames(10, c.step);
        ExpectPoints(line->positions(), c.points, c.what);
        // front() and back() are undefined on an empty vector, so the test stops here if nothing
        // was logged.
        ASSERT_FALSE(logs.empty());
        EXPECT_EQ(logs.front(), "3") << "the number of points is logged at start; " << c.what;
        EXPECT_EQ(logs.back(), c.lastLog) << c.what;
    }
}

TEST_F(UILineTestTest, WithoutALineRendererTheCurveStillRuns) {
    Engine::Get().SetFixedDeltaTime(0.25f);
    SceneObject::Create("bare")->AddComponent<UILineTest>();
    Engine::Get().RunFrames(6, 0.25f);
    // "3" comes from the start, then one entry per step: t = 0 to 0.75 gives four times "0", and
    // the two steps from t = 1 on give "1".
    EXPECT_EQ(logs, (std::vector<std::string>{"3", "0", "0", "0", "0", "1", "1"}));
}
