// The page view over a real scroll view, driven by pointer input: offsets and widening, the
// release threshold, one page per release, snap timing and placement, page scales, Reset and
// AddPanel, and callbacks recorded in Lua.
#include <cmath>
#include <vector>

#include "engine/EventTrigger.h"
#include "engine/Image.h"
#include "engine/ScrollRect.h"
#include "tests/ui/UiLuaFixture.h"
#include "ui/PageView.h"

using namespace VornEngine;

namespace {

// A view of 600 x 400 at the screen's bottom-left corner; the content's pages are side by side,
// each anchored at the content's left edge with its pivot at its centre.
class PageViewTest : public UiLuaFixture {
protected:
    // Lays the pages out from the left edge by running sum: widths 400, 800, 500 start at 0, 400,
    // 1200 and have their centres at 200, 800, 1450. The page view is added last, so that it wakes
    // with the scroll view, its content and all pages in place and can take its offsets from them.
    void Build(const std::vector<float>& widths) {
        view = Box("view", canvas, 0, 0, 600, 400);
        view->sceneObject()->AddComponent<Image>();
        content = SceneObject::Create("content", view->sceneObject())->AddComponent<RectTransform>();
        content->SetPivot({0, 0.5f});
        // Far narrower than any view, so a content width that comes out right can only have been
        // set by the page view.
        content->SetSizeDelta({10, 400});
        float x = 0;
        for (float w : widths) {
            auto* page = SceneObject::Create("page", content->sceneObject())->AddComponent<RectTransform>();
            page->SetAnchorMin({0, 0.5f});
            page->SetAnchorMax({0, 0.5f});
            page->SetSizeDelta({w, 400});
            page->SetAnchoredPosition({x + w / 2, 0});
            x += w;
        }
        scroll = view->sceneObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->vertical = false;
        pv = view->sceneObject()->AddComponent<PageView>();
        // Publishes the component to Lua under the name that the scripts here and in the tests
        // use.
        Global("pv", pv);
        // Each callback records its name and page. Recorded() gives the entries joined by spaces,
        // in call order, as in "func1 not1 finish1".
        lua.DoString(R"(
            pv.func = function(p) rec('func' .. p) end
            pv.not_astrict_func = function(p) rec('not' .. p) end
            pv.roll_finish_func = function(p) rec('finish' .. p) end
        )");
    }
    // Snaps at once and forgets what was recorded.
    void Settle() {
        // At speed 0 a snap ends in the next frame, whatever the frame time. The usual 10 is put
        // back afterwards, so a test that wants another speed must set it after Settle.
        pv->smooting = 0;
        Step(0.04f);
        pv->smooting = 10;
        Recorded();
    }
    // A drag by dx pixels after the drag began, released where it ends.
    void Drag(float dx) {
        // dx counts from x = 290, where the drag begins, not from the press at 300. Drag(-31)
        // therefore releases at 259. Negative values pull the content left, towards later pages.
        InputModule::PointerDown(0, {300, 200});
        InputModule::PointerMove(0, {300 - 10, 200});  // past the threshold: the drag begins here
        InputModule::PointerMove(0, {290 + dx, 200});
        InputModule::PointerUp(0, {290 + dx, 200});
    }
    // The content's left edge measured from the view's left edge. With pages 600 wide it is 0 on
    // page 0 and -600 on page 1.
    float Left() const { return content->transform().localPosition.x + content->rect().x; }
    // Page positions are anchored at the content's left edge, so adding Left() brings them into
    // the view: page 1 of 600-wide pages, snapped, lies at -600 + 900 = 300, the view's middle.
    float PageCentre(int i) const {
        return Left() + RectTransform::Of(content->sceneObject()->children()[i].get())->anchoredPosition().x;
    }
    float Scale(int i) const { return content->sceneObject()->children()[i]->transform().localScale.x; }

    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    PageView* pv = nullptr;
};

// An offset is how far the page's centre lies from the view's middle at 300. Two pages of 200 form
// a group of 400 with 100 free on either side, so their centres are at 200 and 400 and the offsets
// are -100 and 100. Where the pages do not fill the view, the content still becomes 602 wide,
// which leaves a scroll range of 2 units instead of none.
TEST_F(PageViewTest, WakingSetsUpTheScrollViewAndThePages) {
    struct Case {
        const char* fault;
        std::vector<float> widths;
        std::vector<float> offsets;
        float contentWidth;
    } cases[] = {
        {"view-wide pages misplaced", {600, 600, 600}, {0, 600, 1200}, 1800},
        {"narrow pages not centred as a group or content not widened", {200, 200}, {-100, 100}, 602},
        {"no pages: content not widened past the view", {}, {}, 602},
    };
    for (auto& c : cases) {
        // Called again for each case, as the framework runs it once per test only; Build then
        // starts from a new scene and a new Lua state.
        SetUp();
        Build(c.widths);
        EXPECT_EQ(pv->pageOffestList(), c.offsets) << c.fault;
        EXPECT_FLOAT_EQ(content->rect().width, c.contentWidth) << c.fault;
        EXPECT_EQ(pv->GetPageCount(), static_cast<int>(c.widths.size())) << c.fault;
        EXPECT_EQ(content->anchorMin(), (Vector2{0, 0.5f})) << c.fault;
        EXPECT_EQ(content->anchorMax(), (Vector2{0, 0.5f})) << c.fault;
        EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Unrestricted);
        EXPECT_EQ(scroll->decelerationRate, 0);
        auto* trigger = view->sceneObject()->GetComponent<EventTrigger>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->triggers.size(), 3u);
    }
    SetUp();
    Build({600, 600, 600});
    pv->SetPageIndex(1);
    // The target is the page's offset divided by the scroll range, and the range is 1800 - 600 =
    // 1200.
    EXPECT_FLOAT_EQ(pv->targethorizontal(), 0.5f) << "page 1's target is 600 / 1200";
}

// The recorded text shows which callback means what: func comes only when the page changes,
// not_astrict_func on each of these releases, and finish once the snap has ended. Exactly 30 units
// is still too little, 31 is enough, and 1500 turns no more pages than 31 does.
TEST_F(PageViewTest, AReleaseTurnsAtMostOnePageAndOnlyPastTheThreshold) {
    struct Case {
        const char* fault;
        float dx;
        int page;
        const char* recorded;
    } cases[] = {
        {"30 units turned the page", -30, 0, "not0 finish0"},
        {"31 units did not turn the page once", -31, 1, "func1 not1 finish1"},
        {"a release far beyond turned more than one page", -1500, 1, "func1 not1 finish1"},
        {"turned before the first page", 300, 0, "not0 finish0"},
    };
    for (auto& c : cases) {
        SetUp();
        Build({600, 600, 600});
        Settle();
        Drag(c.dx);
        // Five frames make 0.2 s, twice the 0.1 s that a snap takes at speed 10.
        for (int i = 0; i < 5; ++i) Step(0.04f);
        EXPECT_EQ(pv->GetPageIndex(), c.page) << c.fault;
        EXPECT_EQ(Recorded(), c.recorded) << c.fault;
        EXPECT_FLOAT_EQ(Left(), -600.0f * c.page) << c.fault;
    }
}

// The snap lasts 1 / smooting seconds, here 0.1. Frames of 0.04 s add up to 0.04, 0.08 and 0.12,
// so the third is the first one past the end, while a single frame of 0.2 s is enough at once.
// Zero and negative speeds have no such duration and must finish in the first frame.
TEST_F(PageViewTest, TheSnapEndsAfterOneOverSmootingSecondsOnTheTarget) {
    struct Case {
        const char* fault;
        float smooting;
        float dt;
        int framesToFinish;  // counting the frame of the release
    } cases[] = {
        {"0.04 s frames: not the first frame past 0.1 s", 10, 0.04f, 3},
        {"0.2 s frames: not at once", 10, 0.2f, 1},
        {"a speed of 0 never finished", 0, 0.04f, 1},
        {"a negative speed never finished", -3, 0.04f, 1},
    };
    for (auto& c : cases) {
        SetUp();
        Build({600, 600, 600});
        Settle();
        pv->smooting = c.smooting;
        Drag(-100);
        for (int frame = 1; frame <= c.framesToFinish; ++frame) {
            Step(c.dt);
            bool last = frame == c.framesToFinish;
            EXPECT_EQ(pv->stopMove(), last) << c.fault << " at frame " << frame;
            // Until the last frame the content must still be short of the target; landing early
            // would hide a wrong duration.
            if (!last) {
                EXPECT_GT(Left(), -600.0f) << c.fault;
            }
        }
        EXPECT_FLOAT_EQ(Left(), -600) << c.fault;
        EXPECT_EQ(Recorded(), "func1 not1 finish1") << c.fault;
    }
}

// The narrow pages cannot be centred: their content is only 2 units wider than the view, so it can
// hardly move. For them it is enough that the whole page stays visible.
TEST_F(PageViewTest, SnappedPagesEndCentredOrInView) {
    struct Case {
        const char* fault;
        std::vector<float> widths;
        bool centred;
    } cases[] = {
        {"view-wide pages not centred", {600, 600, 600}, true},
        {"pages of other widths not centred", {400, 800, 500}, true},
        {"narrow pages left the view", {200, 200}, false},
    };
    for (auto& c : cases) {
        SetUp();
        Build(c.widths);
        // Goes from the last page down to 0, so that each SetPageIndex is a real change; the view
        // starts on page 0.
        for (int page = static_cast<int>(c.widths.size()) - 1; page >= 0; --page) {
            pv->SetPageIndex(page);
            for (int i = 0; i < 5; ++i) Step(0.04f);
            float centre = PageCentre(page), half = c.widths[page] / 2;
            if (c.centred)
                EXPECT_NEAR(centre, 300, 1e-3) << c.fault << " page " << page;
            else
                EXPECT_TRUE(centre - half >= 0 && centre + half <= 600) << c.fault << " page " << page;
            EXPECT_TRUE(std::isfinite(Left())) << c.fault;
        }
    }
}

// The expected scale is 1 - distance / sensitivity, but not below 0.9. At 500 units a sensitivity
// of 10000 gives 0.95, while 1000 would give 0.5 and is held at 0.9. Zero, negative and NaN values
// must end at that floor too.
TEST_F(PageViewTest, PagesScaleWithTheirDistanceFromTheCentre) {
    struct Case {
        const char* fault;
        float sensitivity;
        float centred, away;  // page 0 centred, page 1 500 units away
    } cases[] = {
        {"default scale wrong", 10000, 1, 0.95f},
        {"scale_min not the floor", 1000, 1, 0.9f},
        {"a sensitivity of 0 gave NaN or no floor", 0, 1, 0.9f},
        {"a negative sensitivity grew the pages", -50, 1, 0.9f},
        {"a NaN sensitivity reached a scale", NAN, 1, 0.9f},
    };
    for (auto& c : cases) {
        SetUp();
        // Pages 500 wide put the neighbour exactly 500 units from the centre, the distance used in
        // the table.
        Build({500, 500, 500});
        pv->scale_sensitivity = c.sensitivity;
        pv->SetPageIndex(0);  // the first snap goes to normalized position 0, not to page 0
        Settle();
        EXPECT_FLOAT_EQ(PageCentre(0), 300) << c.fault;
        // The centred page is at distance 0, so with a sensitivity of 0 a plain division would be
        // 0 / 0, which is NaN; the scale must still be 1.
        EXPECT_FLOAT_EQ(Scale(0), c.centred) << c.fault;
        EXPECT_FLOAT_EQ(Scale(1), c.away) << c.fault;
    }
}

TEST_F(PageViewTest, TurningPagesFromScripts) {
    Build({600, 600, 600});
    Settle();
    // The new callbacks add the page that GetPageIndex reports while they run. "func2@0" thus
    // means that page 2 was announced while page 0 was still current.
    lua.DoString(R"(
        pv.func = function(p) rec('func' .. p .. '@' .. pv:GetPageIndex()) end
        pv.not_astrict_func = function(p) rec('not' .. p .. '@' .. pv:GetPageIndex()) end
    )");
    struct Case {
        const char* fault;
        const char* call;
        int page;
        const char* recorded;
    } cases[] = {
        {"callbacks saw the new page as current", "pv:SetPageIndex(2)", 2, "func2@0 not2@0"},
        {"AddPageIndex passed the last page", "pv:AddPageIndex()", 2, ""},
        {"the current page reported as a change", "pv:SetPageIndex(2)", 2, "not2@2"},
        {"SubPageIndex did not go back", "pv:SubPageIndex()", 1, "func1@2 not1@2"},
        {"an index past the pages was taken", "pv:SetPageIndex(3)", 1, ""},
        {"a negative index was taken", "pv:SetPageIndex(-1)", 1, ""},
        {"SubPageIndex passed the first page", "pv:SetPageIndex(0) pv:SubPageIndex()", 0, "func0@1 not0@1"},
    };
    // The cases run on one view and start where the last one ended: 0, 2, 2, 2, 1, 1, 1 and
    // finally 0. Reordering them changes what they expect. No frame is stepped in between, so no
    // finish entry appears.
    for (auto& c : cases) {
        lua.DoString(c.call);
        EXPECT_EQ(pv->GetPageIndex(), c.page) << c.fault;
        EXPECT_EQ(Recorded(), c.recorded) << c.fault;
    }
}

// Reset changes the page index but not where the view snaps to, so the two can differ afterwards:
// here the index ends at 1 while the view stays on page 2.
TEST_F(PageViewTest, ResetClampsItsIndexAndKeepsTheSnapTarget) {
    Build({600, 600, 600});
    pv->SetPageIndex(2);
    for (int i = 0; i < 5; ++i) Step(0.04f);
    struct Case {
        const char* fault;
        int index, page;
    } cases[] = {
        {"index kept past the pages", 7, 2}, {"negative index kept", -1, 0}, {"index changed", 1, 1}};
    for (auto& c : cases) {
        pv->Reset(c.index);
        EXPECT_EQ(pv->GetPageIndex(), c.page) << c.fault;
    }
    // The target stays page 2's: a drag that ends near it keeps the view there.
    EXPECT_FLOAT_EQ(pv->targethorizontal(), 1);
    // 20 units is below the threshold, so the release turns no page and the view goes back to the
    // target it had.
    Drag(-20);
    for (int i = 0; i < 5; ++i) Step(0.04f);
    EXPECT_FLOAT_EQ(Left(), -1200);
    EXPECT_EQ(pv->GetPageIndex(), 1);
}

TEST_F(PageViewTest, AddPanelKeepsTheCountEqualToThePages) {
    Build({600, 600});
    auto* panel = Box("panel", canvas, 700, 100, 600, 400);
    Vector3 world = panel->transform().position();
    pv->AddPanel(panel);
    EXPECT_EQ(pv->GetPageCount(), 3);
    EXPECT_EQ(panel->transform().position(), world) << "the panel did not keep its world position";
    EXPECT_EQ(panel->GetSiblingIndex(), 2);
    // The panel counts as the third page at 600 + 600 = 1200, although its world position has not
    // changed.
    EXPECT_EQ(pv->pageOffestList(), (std::vector<float>{0, 600, 1200}));
    EXPECT_FLOAT_EQ(content->rect().width, 1800);

    // A page that is already in the content only moves to the end; counting it again would leave a
    // count of 4 for three pages.
    auto* first = RectTransform::Of(content->sceneObject()->children()[0].get());
    pv->AddPanel(first);
    EXPECT_EQ(pv->GetPageCount(), 3) << "a panel already a child was counted twice";
    EXPECT_EQ(first->GetSiblingIndex(), 2) << "the panel was not made the last child";
    pv->AddPanel(nullptr);
    EXPECT_EQ(pv->GetPageCount(), 3);
}

TEST_F(PageViewTest, EdgesOfTheDragHandlers) {
    Build({});
    Settle();
    Drag(-200);
    Step(0.04f);
    EXPECT_EQ(Recorded(), "") << "an end of drag without pages called back";

    SetUp();
    Build({600, 600, 600});
    Settle();
    // drag_begin_func gets a number that Lua holds as a float, which is why the record reads
    // "begin0.0".
    lua.DoString(R"(
        pv.func = function(p) error('broken page handler') end
        pv.drag_begin_func = function(x) rec('begin' .. x) end
    )");
    Drag(-100);
    Step(0.04f);
    EXPECT_EQ(CountLogged("broken page handler"), 1);
    // The error in func is logged, and not_astrict_func still runs after it. There is no finish
    // entry because only one frame of 0.04 s has passed of the 0.1 s snap.
    EXPECT_EQ(Recorded(), "begin0.0 not1") << "a failing callback stopped the handler";

    // The event-entry component outlives a destroyed page view without calling into it.
    Object::DestroyAtOnce(pv);
    Drag(-100);
    Step(0.04f);
    EXPECT_EQ(Recorded(), "");
}

}  // namespace
