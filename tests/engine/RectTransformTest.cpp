// Rectangle transforms and canvases: rectangles and corners from anchors, pivot and size, the
// anchored position kept through parent changes, sibling order, scale factors and screen points.
#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/UiScaler.h"

namespace VornEngine {
namespace {

// Absolute tolerance for float results that reach a few thousand at most.
constexpr float kEps = 1e-3f;

// The parent's rectangle is centred on the origin, and the expected numbers of the tests below are
// worked out from its edges at -200, -150, 200 and 150.
class RectTransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        parentObject = SceneObject::Create("parent");
        parent = parentObject->AddComponent<RectTransform>();
        parent->SetSizeDelta({400, 300});  // rectangle (-200, -150) to (200, 150)
    }
    // The position is set last, so it is given against the final anchors, pivot and size.
    RectTransform* Child(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size,
                         Vector2 position) {
        auto* rt = SceneObject::Create("child", parentObject)->AddComponent<RectTransform>();
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    SceneObject* parentObject = nullptr;
    RectTransform* parent = nullptr;
};

// The rectangle is relative to the element's pivot, while the corners are in world space. In the
// stretched case the anchors span 400 by 300, the size adds -20 and -10, giving 380 by 290, and
// the centred pivot puts the rectangle's corner at (-190, -145). In the top-left case the anchor
// is at (-200, 150), the pivot 5 right and 5 below it at (-195, 145), and 100 units of height
// reach down to 45.
TEST_F(RectTransformTest, RectangleAndCornersFromAnchorsPivotAndSize) {
    struct Case {
        const char* fault;
        Vector2 anchorMin, anchorMax, pivot, size, position;
        Rect rect;
        Vector2 bottomLeft, topRight;  // world corners
    } cases[] = {
        {"centred element misplaced",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {100, 50},
         {0, 0},
         {-50, -25, 100, 50},
         {-50, -25},
         {50, 25}},
        {"bottom-left anchor ignores the parent's corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 50},
         {10, 20},
         {0, 0, 100, 50},
         {-190, -130},
         {-90, -80}},
        {"stretched size ignores the parent's size",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {-20, -10},
         {0, 0},
         {-190, -145, 380, 290},
         {-190, -145},
         {190, 145}},
        {"top-left pivot puts the rectangle below the wrong point",
         {0, 1},
         {0, 1},
         {0, 1},
         {100, 100},
         {5, -5},
         {0, -100, 100, 100},
         {-195, 45},
         {-95, 145}},
        {"bottom stretch mixes the axes",
         {0, 0},
         {1, 0},
         {.5f, 0},
         {0, 40},
         {0, 10},
         {-200, 0, 400, 40},
         {-200, -140},
         {200, -100}},
    };
    for (auto& c : cases) {
        RectTransform* rt = Child(c.anchorMin, c.anchorMax, c.pivot, c.size, c.position);
        Rect r = rt->rect();
        EXPECT_NEAR(r.x, c.rect.x, kEps) << c.fault;
        EXPECT_NEAR(r.y, c.rect.y, kEps) << c.fault;
        EXPECT_NEAR(r.width, c.rect.width, kEps) << c.fault;
        EXPECT_NEAR(r.height, c.rect.height, kEps) << c.fault;
        // The corners run clockwise from the bottom left: bottom left, top left, top right, bottom
        // right.
        auto corners = rt->GetWorldCorners();
        EXPECT_NEAR(corners[0].x, c.bottomLeft.x, kEps) << c.fault;
        EXPECT_NEAR(corners[0].y, c.bottomLeft.y, kEps) << c.fault;
        EXPECT_NEAR(corners[1].x, c.bottomLeft.x, kEps) << c.fault << " (top left)";
        EXPECT_NEAR(corners[1].y, c.topRight.y, kEps) << c.fault << " (top left)";
        EXPECT_NEAR(corners[2].x, c.topRight.x, kEps) << c.fault;
        EXPECT_NEAR(corners[2].y, c.topRight.y, kEps) << c.fault;
        EXPECT_NEAR(corners[3].x, c.topRight.x, kEps) << c.fault << " (bottom right)";
        EXPECT_NEAR(corners[3].y, c.bottomLeft.y, kEps) << c.fault << " (bottom right)";
        // Reading the rectangle and corners must not have shifted the position that was set.
        EXPECT_NEAR(rt->anchoredPosition().x, c.position.x, kEps) << c.fault;
        EXPECT_NEAR(rt->anchoredPosition().y, c.position.y, kEps) << c.fault;
    }
}

TEST_F(RectTransformTest, ChildrenKeepTheirAnchoredPositionWhenTheParentChanges) {
    RectTransform* corner = Child({0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20});
    RectTransform* stretched = Child({0, 0}, {1, 1}, {.5f, .5f}, {-20, -10}, {0, 0});
    auto* grandchild =
        SceneObject::Create("grandchild", stretched->sceneObject())->AddComponent<RectTransform>();
    grandchild->SetAnchorMin({1, 1});
    grandchild->SetAnchorMax({1, 1});
    grandchild->SetAnchoredPosition({-5, -5});

    // The parent now reaches from -300 to 300. The corner child's anchor moves to -300, and its
    // offset of 10 puts it at -290.
    parent->SetSizeDelta({600, 300});
    EXPECT_NEAR(corner->anchoredPosition().x, 10, kEps);
    EXPECT_NEAR(corner->transform().localPosition.x, -290, kEps)
        << "the corner child did not follow its anchor";
    // 600 between the anchors plus the size delta of -20.
    EXPECT_NEAR(stretched->rect().width, 580, kEps);
    // The change has to pass through two levels: the stretched child's right edge goes to 290, and
    // the grandchild stays 5 to the left of it.
    EXPECT_NEAR(grandchild->transform().localPosition.x, 290 - 5, kEps) << "the grandchild lost its anchor";

    // A moved pivot moves the element itself, not only its rectangle's numbers.
    parent->SetPivot({0, 0});
    // With the pivot in its corner, the parent's rectangle starts at 0 instead of -300, so the
    // same offset of 10 now gives a local position of 10.
    EXPECT_NEAR(corner->transform().localPosition.x, 10, kEps);
    EXPECT_NEAR(corner->GetWorldCorners()[0].x, 10, kEps);

    // Writing the transform moves the anchored position with it.
    corner->transform().localPosition.x = 50;
    // The anchor is at 0 by now, so the local and the anchored position are the same number.
    EXPECT_NEAR(corner->anchoredPosition().x, 50, kEps);
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsKeepsTheAnchors) {
    RectTransform* stretched = Child({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(stretched->rect().width, 100, kEps);
    EXPECT_NEAR(stretched->rect().height, 300, kEps) << "the other axis changed";
    EXPECT_EQ(stretched->anchorMax(), (Vector2{1, 1}));
    // The size delta is what remains after the span of the anchors: 100 - 400 = -300.
    EXPECT_NEAR(stretched->sizeDelta().x, -300, kEps);
    RectTransform* fixed = Child({0, 1}, {0, 1}, {0, 1}, {10, 10}, {0, 0});
    fixed->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 250);
    // Both anchors are at one point and span nothing, so the delta is the size itself. Whole
    // numbers of this size are exact in a float, which allows a plain comparison.
    EXPECT_EQ(fixed->sizeDelta(), (Vector2{10, 250}));
}

TEST_F(RectTransformTest, SiblingOrder) {
    RectTransform* a = Child({}, {}, {}, {}, {});
    RectTransform* b = Child({}, {}, {}, {}, {});
    RectTransform* c = Child({}, {}, {}, {}, {});
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    // The order goes from a, b, c to c, a, b.
    c->SetAsFirstSibling();
    EXPECT_EQ(parent->transform().GetChild(0), &c->transform());
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    // Now the order is c, b, a, so b moves up although nothing was called on it.
    a->SetAsLastSibling();
    EXPECT_EQ(a->GetSiblingIndex(), 2);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    // Three siblings make 2 the highest index, and the order becomes c, a, b.
    b->SetSiblingIndex(99);  // clamped
    EXPECT_EQ(b->GetSiblingIndex(), 2);
    // A negative index means the front, not a count from the end.
    b->SetSiblingIndex(-4);
    EXPECT_EQ(b->GetSiblingIndex(), 0);
}

// A match of 0 takes the width ratio and 1 the height ratio. In the blend case the ratios are 2
// and 0.5: their geometric middle is 1, where an average would give 1.25. With a screen height of
// 0 the height ratio drops out and the width ratio of 2 is left, since a product with 0 would be
// 0.
TEST(CanvasTest, ScaleFactorFromTheScalerAndTheScreen) {
    struct Case {
        const char* fault;
        int width, height;
        bool scaler;
        Vector2 reference;
        float match, scale;
    } cases[] = {
        {"reference screen not 1", 750, 1334, true, {750, 1334}, 0, 1},
        {"width ratio ignored", 1500, 2668, true, {750, 1334}, 0, 2},
        {"height match ignored", 1080, 1000, true, {720, 1000}, 1, 1},
        {"blend not geometric", 1000, 1000, true, {500, 2000}, 0.5f, 1},
        {"a canvas without a scaler is scaled", 1500, 2668, false, {}, 0, 1},
        {"a zero reference divides by zero", 1000, 1000, true, {0, 0}, 0, 1},
        {"a zero screen height collapses the canvas", 1000, 0, true, {500, 500}, 0.5f, 2},
    };
    for (auto& c : cases) {
        // Screen and scene are shared by the whole process, so each case starts over.
        Engine::Reset();
        Screen::SetWidth(c.width);
        Screen::SetHeight(c.height);
        auto* object = SceneObject::Create("canvas");
        if (c.scaler) {
            auto* s = object->AddComponent<UiScaler>();
            s->designResolution = c.reference;
            s->matchWidthOrHeight = c.match;
        }
        // The scale is read straight after this without stepping the engine, so a new canvas has
        // to work it out at once.
        auto* canvas = object->AddComponent<Canvas>();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, kEps) << c.fault;
    }
}

TEST(CanvasTest, CoversTheScreenInCanvasUnits) {
    Engine::Reset();
    Screen::SetWidth(1500);
    Screen::SetHeight(2668);
    auto* object = SceneObject::Create("canvas");
    // Width and height both have a ratio of 2 here, so the scale is 2 whatever the match is set
    // to.
    object->AddComponent<UiScaler>()->designResolution = {750, 1334};
    auto* canvas = object->AddComponent<Canvas>();
    // The rectangle is in canvas units: 1500 pixels divided by the scale of 2.
    EXPECT_NEAR(canvas->rectTransform()->rect().width, 750, kEps);
    EXPECT_NEAR(canvas->rectTransform()->rect().height, 1334, kEps);

    auto* element = SceneObject::Create("element", object)->AddComponent<RectTransform>();
    element->SetAnchorMin({0, 0});
    element->SetAnchorMax({0, 0});
    element->SetPivot({0, 0});
    element->SetSizeDelta({100, 100});
    element->SetAnchoredPosition({0, 0});
    auto corners = element->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0, kEps) << "world space below a canvas is not screen pixels";
    // 100 units at a scale of 2 are 200 pixels, measured from the screen's bottom left corner.
    EXPECT_NEAR(corners[2].x, 200, kEps);
    EXPECT_NEAR(corners[2].y, 200, kEps);
    // The two points lie one pixel on either side of the element's right edge at 200.
    EXPECT_TRUE(element->ContainsScreenPoint({199, 1}));
    EXPECT_FALSE(element->ContainsScreenPoint({201, 1}));

    // Canvas points count from the centre: 1500 / 2 = 750 units, less half the width of 750, gives
    // 375. In the same way the height gives 1334 - 667 = 667.
    Vector2 local = canvas->ScreenToCanvasPoint({1500, 2668});
    EXPECT_NEAR(local.x, 375, kEps);
    EXPECT_NEAR(local.y, 667, kEps);
    // The way back must undo both the scaling and the shift of the origin.
    Vector2 back = canvas->CanvasToScreenPoint(local);
    EXPECT_NEAR(back.x, 1500, kEps);
    EXPECT_NEAR(canvas->PixelsToUnits(100), 50, kEps);
    EXPECT_NEAR(canvas->UnitsToPixels(50), 100, kEps);

    // The screen changes: the next frame lays the canvas out again.
    Screen::SetWidth(750);
    Screen::SetHeight(1334);
    // The screen is now as large as the design resolution, so after this step the scale is 1 and
    // the element's 100 units cover 100 pixels.
    Engine::Get().Step(1.0f / 60);
    EXPECT_NEAR(canvas->scaleFactor(), 1, kEps);
    EXPECT_NEAR(element->GetWorldCorners()[2].x, 100, kEps);
}

}  // namespace
}  // namespace VornEngine
