// The scroll view: drags under a canvas scale factor, the three movement types at the edge,
// springing back, inertia over virtual time, content shorter than the view, normalized
// positions and the value-changed event.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/InputModule.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/ScrollRect.h"
#include "engine/UiScaler.h"

namespace VornEngine {
namespace {

constexpr float kDt = 1.0f / 60;

// A vertical list: a view of 200 x 200 canvas units at the screen's bottom-left corner, under a
// canvas of scale factor 2, with a content of 200 x `contentHeight` hanging from its top edge.
class ScrollRectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        Screen::SetWidth(1500);
        Screen::SetHeight(2668);
        auto* canvas = SceneObject::Create("canvas");
        canvas->AddComponent<UiScaler>()->designResolution = {750, 1334};
        canvas->AddComponent<Canvas>();
        auto* viewObject = SceneObject::Create("view", canvas);
        view = viewObject->AddComponent<RectTransform>();
        view->SetAnchorMin({0, 0});
        view->SetAnchorMax({0, 0});
        view->SetPivot({0, 0});
        view->SetSizeDelta({200, 200});
        view->SetAnchoredPosition({0, 0});
        viewObject->AddComponent<Image>();
        content = SceneObject::Create("content", viewObject)->AddComponent<RectTransform>();
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({0, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta({200, 1000});
        content->SetAnchoredPosition({0, 0});
        scroll = viewObject->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->onValueChanged.Subscribe([this](Vector2 v) { changes.push_back(v); });
    }
    float Y() const { return content->anchoredPosition().y; }
    // A drag from screen y `from` to `to` (pixels) at x 100, each step in its own frame.
    void Drag(float from, float to, bool release = true) {
        InputModule::PointerDown(0, {100, from});
        Engine::Get().Step(kDt);
        float start = from + (to > from ? 20.0f : -20.0f);  // past the threshold: the drag begins here
        InputModule::PointerMove(0, {100, start});
        Engine::Get().Step(kDt);
        InputModule::PointerMove(0, {100, to});
        Engine::Get().Step(kDt);
        if (release) {
            InputModule::PointerUp(0, {100, to});
            Engine::Get().Step(kDt);
        }
    }
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Vector2> changes;
};

TEST_F(ScrollRectTest, ADragMovesTheContentInCanvasUnits) {
    scroll->inertia = false;
    Drag(100, 320);  // 200 pixels after the drag began: 100 units at scale 2
    EXPECT_NEAR(Y(), 100, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 100.0f / 800, 1e-4);
}

TEST_F(ScrollRectTest, MovementTypesAtTheEdge) {
    // Content at its top; a drag of 100 pixels downwards asks for 50 units past the edge.
    struct Case {
        const char* fault;
        ScrollRect::MovementType type;
        float whileDragged;
    } cases[] = {
        {"unrestricted content was held", ScrollRect::MovementType::Unrestricted, -50},
        // The damped share: (1 - 1 / (50 * 0.55 / 200 + 1)) * 200 = 24.1758.
        {"elastic content not damped", ScrollRect::MovementType::Elastic, -24.1758f},
        {"clamped content passed the edge", ScrollRect::MovementType::Clamped, 0},
    };
    for (auto& c : cases) {
        SetUp();
        scroll->movementType = c.type;
        Drag(300, 180, false);
        EXPECT_NEAR(Y(), c.whileDragged, 1e-3) << c.fault;
        InputModule::PointerUp(0, {100, 180});
        Engine::Get().Step(kDt);
    }
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackWithoutOvershoot) {
    scroll->elasticity = 0.1f;
    Drag(300, 180, false);
    float pulled = Y();
    ASSERT_LT(pulled, -20);
    InputModule::PointerUp(0, {100, 180});
    float highest = -1e9f;
    std::vector<float> path;
    for (int i = 0; i < 60; ++i) {
        Engine::Get().Step(kDt);
        path.push_back(Y());
        highest = std::max(highest, Y());
    }
    EXPECT_LE(highest, 1e-3) << "the spring overshot the edge";
    EXPECT_NEAR(path[29], 0, 0.5) << "not back within half a second";
    EXPECT_EQ(scroll->velocity(), (Vector2{0, 0}));
    // Approaching from below after the release, it never moves away from the edge again.
    size_t turn = 0;
    while (turn + 1 < path.size() && path[turn + 1] < path[turn]) ++turn;
    for (size_t i = turn + 1; i < path.size(); ++i) EXPECT_GE(path[i], path[i - 1] - 1e-4) << i;
}

TEST_F(ScrollRectTest, InertiaDecaysByTheDecelerationRatePerSecond) {
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    content->SetAnchoredPosition({0, 400});
    Engine::Get().Step(kDt);
    scroll->SetVelocity({0, 300});
    float y = Y(), v = 300;
    for (int frame = 0; frame < 5; ++frame) {
        Engine::Get().Step(0.1f);
        v *= std::pow(0.135f, 0.1f);
        y += v * 0.1f;
        EXPECT_NEAR(scroll->velocity().y, v, 1e-2) << frame;
        EXPECT_NEAR(Y(), y, 1e-2) << frame;
    }
    // It stops below one unit per second.
    for (int i = 0; i < 100; ++i) Engine::Get().Step(0.1f);
    EXPECT_EQ(scroll->velocity().y, 0);
    float rest = Y();
    Engine::Get().Step(0.1f);
    EXPECT_EQ(Y(), rest);

    // A press stops it; without inertia a velocity is dropped at once.
    scroll->SetVelocity({0, 300});
    InputModule::PointerDown(0, {100, 100});
    Engine::Get().Step(0.1f);
    EXPECT_EQ(scroll->velocity().y, 0);
    InputModule::PointerUp(0, {100, 100});
    scroll->inertia = false;
    scroll->SetVelocity({0, 300});
    Engine::Get().Step(0.1f);
    EXPECT_EQ(Y(), rest);
}

TEST_F(ScrollRectTest, ReleaseSpeedCarriesTheContentOn) {
    Drag(100, 160, false);
    InputModule::PointerMove(0, {100, 200});
    Engine::Get().Step(kDt);
    InputModule::PointerUp(0, {100, 200});
    Engine::Get().Step(kDt);
    EXPECT_GT(scroll->velocity().y, 0) << "the drag left no velocity";
    float atRelease = Y();
    Engine::Get().Step(kDt);
    EXPECT_GT(Y(), atRelease);
}

TEST_F(ScrollRectTest, ContentShorterThanTheViewStays) {
    content->SetSizeDelta({200, 100});
    Engine::Get().Step(kDt);
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 0);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(Y(), 0) << "a normalized position moved a content that cannot scroll";

    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag(100, 300);
    EXPECT_EQ(Y(), 0);
    scroll->movementType = ScrollRect::MovementType::Elastic;
    Drag(100, 300, false);
    EXPECT_GT(Y(), 0);
    InputModule::PointerUp(0, {100, 300});
    for (int i = 0; i < 120; ++i) Engine::Get().Step(kDt);
    EXPECT_NEAR(Y(), 0, 1e-2) << "a short content did not spring back to the top";
}

TEST_F(ScrollRectTest, NormalizedPositionMovesAtOnceAndRaisesValueChangedAfterLayout) {
    Engine::Get().Step(kDt);
    changes.clear();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-5);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(Y(), 400, 1e-3);
    EXPECT_TRUE(changes.empty()) << "raised before the frame's layout";
    Engine::Get().Step(kDt);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0].y, 0.5f, 1e-5);
    Engine::Get().Step(kDt);
    EXPECT_EQ(changes.size(), 1u) << "raised without a change";
    scroll->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(Y(), 800, 1e-3);
    scroll->SetVerticalNormalizedPosition(std::nanf(""));
    EXPECT_NEAR(Y(), 800, 1e-3);
    // A content resize is a change too.
    Engine::Get().Step(kDt);
    changes.clear();
    content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 2000);
    Engine::Get().Step(kDt);
    EXPECT_EQ(changes.size(), 1u);
}

}  // namespace
}  // namespace VornEngine
