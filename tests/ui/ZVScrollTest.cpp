// The self-driven scroll grid through injected pointer events, with Lua making, filling and
// recording its items: layout, the change queue and its budget, inertia, clamping, the four
// corners and their near paddings, RemoveItem, late and pooled AddItem, vetoes and the unsafe
// settings it refuses.
#include <cmath>
#include <string>

#include "tests/ui/UiListFixture.h"
#include "ui/ZVScroll.h"

namespace UiListTest {
namespace {

// A 300 x 300 window at the screen's bottom-left corner, a mask filling it and the content in
// the mask. Lua records "gen<index>", "change<index>" and "idle<genIndex>"; each new item gets an
// object "cell<genIndex>" with uiid "u<genIndex>" at once, unless deferAdd is set.
class ZVScrollTest : public UiListFixture {
protected:
    void SetUp() override {
        UiListFixture::SetUp();
        window = SceneObject::Create("zv", canvas);
        auto* r = RectTransform::Ensure(window);
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({0, 0});
        r->SetPivot({0, 0});
        r->SetSizeDelta({300, 300});
        r->SetAnchoredPosition({0, 0});
        window->AddComponent<Image>();
        SceneObject* maskObject = SceneObject::Create("mask", window);
        auto* m = RectTransform::Ensure(maskObject);
        m->SetAnchorMin({0, 0});
        m->SetAnchorMax({1, 1});
        m->SetSizeDelta({0, 0});
        content = RectTransform::Ensure(SceneObject::Create("content", maskObject));
        zv = window->AddComponent<ZVScroll>();
        lua.DoString(R"(
            zv = V.SceneObject.Find('zv'):GetComponent('ZVScroll')
            zv.constent = V.UI.RectTransform.Of(V.SceneObject.Find('content'))
            zv.mask = V.UI.RectTransform.Of(V.SceneObject.Find('mask'))
            zv.cellSize = Vec2(100, 100)
            deferAdd = false
            pending = {}
            zv.OnGenItem = function(item)
                rec('gen' .. item.index)
                local o = V.SceneObject.New('cell' .. item.genIndex)
                o.transform:SetParent(zv.constent.transform)
                if deferAdd then pending[item.genIndex] = {item = item, o = o}
                else zv:AddItem(item, o, 'u' .. item.genIndex) end
            end
            zv.OnChangeItem = function(item) rec('change' .. item.index) end
            zv.OnIdle = function(item) rec('idle' .. item.genIndex) end
        )");
    }
    std::string Take() { return Eval("return take()"); }
    float X() const { return content->transform().localPosition.x; }
    float Y() const { return content->transform().localPosition.y; }
    // A horizontal drag at screen height 150: the press, a move past the threshold where the
    // drag begins, then each move in its own frame, and the release at the last point.
    void DragX(float from, std::initializer_list<float> moves) {
        InputModule::PointerDown(0, {from, 150});
        Frame();
        float last = from;
        for (float x : moves) {
            InputModule::PointerMove(0, {x, 150});
            Frame();
            last = x;
        }
        InputModule::PointerUp(0, {last, 150});
        Frame();
    }

    SceneObject* window = nullptr;
    RectTransform* content = nullptr;
    ZVScroll* zv = nullptr;
};

TEST_F(ZVScrollTest, LayoutCountsCellsAcrossAndSizesTheContent) {
    struct Case {
        const char* setup;
        Vector2 window;
        Vector2 size;
        const char* fault;
    } cases[] = {
        {"zv.horizontal = true zv.max_count = 10",
         {300, 300},
         {400, 300},
         "three rows of 100 in 300: four columns"},
        {"zv.horizontal = true zv.max_count = 10",
         {300, 50},
         {1000, 50},
         "a window lower than a cell has one row"},
        {"zv.max_count = 10 zv.spacing = Vec2(10, 10) zv.padding = V.Vector4.New(5, 5, 20, 30)",
         {300, 300},
         {300, 20 + 30 + 110 * 5 - 10},
         "two columns of 110 in 290: five rows, paddings, no spacing after the last"},
        {"zv.max_count = 0", {300, 300}, {300, 0}, "no cells"},
    };
    for (auto& c : cases) {
        SetUp();
        window->GetComponent<RectTransform>()->SetSizeDelta(c.window);
        lua.DoString(c.setup);
        Frame();
        EXPECT_EQ(content->rect().size(), c.size) << c.fault;
    }
}

TEST_F(ZVScrollTest, TheQueueDrainsInOrderWithinItsBudget) {
    struct Case {
        const char* setup;
        const char* atOnce;     // during ChangePage
        const char* frames[3];  // the calls of the next three frames
        size_t left;            // entries still queued after them
    } cases[] = {
        {"", "", {"change0 change1", "change2 change3", "change4"}, 0},
        {"zv.max_count_update = 0", "", {"change0", "change1", "change2"}, 2},
        {"zv.no_add_task = true", "change0 change1 change2 change3 change4", {"", "", ""}, 0},
        // Pooled entries are dropped without a call but count toward the frame's budget.
        {"zv:ChangePage(2, false)", "idle2 idle3 idle4", {"change0 change1", "", ""}, 0},
        // A callback that queues again during the drain: its entry goes to the end of the queue.
        {"zv.OnChangeItem = function(item) rec('change' .. item.index) "
         "if not again then again = true zv:ChangePage(5, false) end end",
         "",
         {"change0 change1", "change2 change3", "change4 change0"},
         0},
    };
    for (auto& c : cases) {
        SetUp();
        lua.DoString("zv.max_count = 5");
        Frame();
        EXPECT_EQ(Take(), "gen0 gen1 gen2 gen3 gen4");
        bool late = std::string(c.setup).find("ChangePage") != std::string::npos;
        if (!late) lua.DoString(c.setup);
        lua.DoString("zv:ChangePage(5, true)");
        if (late) lua.DoString(c.setup);
        EXPECT_EQ(Take(), c.atOnce) << c.setup;
        for (const char* expected : c.frames) {
            Frame();
            EXPECT_EQ(Take(), expected) << c.setup;
        }
        EXPECT_EQ(zv->queuedCount(), c.left) << c.setup;
    }
}

TEST_F(ZVScrollTest, InertiaDecaysFromTheReleaseSpeed) {
    lua.DoString("zv.horizontal = true zv.max_count = 100");
    Frame();
    DragX(200, {185, 175});  // begins at 185; the last step moves 10 to the left
    // The release frame: 10 becomes 8.65, which moves 8.65 x 0.1 s x 100.
    EXPECT_NEAR(zv->currentDelta(), -8.65f, 1e-4);
    EXPECT_NEAR(X(), -10 - 86.5f, 1e-3);
    float before = X();
    Frame();
    EXPECT_NEAR(zv->currentDelta(), -8.65f * 0.865f, 1e-4);
    EXPECT_NEAR(X(), before - 8.65f * 0.865f * 10, 1e-3);
    // Sixteen frames bring the speed to 0.98; the frame that finds it there moves nothing.
    Frame(14);
    EXPECT_LT(std::abs(zv->currentDelta()), 1);
    float settled = X();
    Frame(3);
    EXPECT_EQ(X(), settled);
}

TEST_F(ZVScrollTest, DraggingPastAnEndStopsExactlyThere) {
    struct Case {
        int count;
        std::initializer_list<float> moves;
        float x;
        const char* fault;
    } cases[] = {
        {100, {215, 260}, 0, "past the start"},
        {100, {185, 0}, 0 - 0.0f, "a first step within range"},
        {10, {185, 0}, -(400 - 300), "past the end"},
        {3, {185, 0}, 0, "content no longer than the window stays at 0"},
    };
    for (auto& c : cases) {
        SetUp();
        lua.DoString("zv.horizontal = true zv.max_count = " + std::to_string(c.count));
        Frame();
        DragX(200, c.moves);
        if (std::string(c.fault) == "a first step within range") {
            // 185 dragged, then the release speed of 185 as 160.025 x 0.1 s x 100.
            EXPECT_NEAR(X(), -185 - 185 * 0.865f * 10, 1e-2) << c.fault;
            continue;
        }
        EXPECT_EQ(X(), c.x) << c.fault;
        EXPECT_EQ(zv->currentDelta(), 0) << c.fault;
    }
}

TEST_F(ZVScrollTest, FourCornersPlaceFromTheirNearPadding) {
    // The content scrolled 300 from its start with 250 of padding before the first cell: cell 0
    // (at 250 to 350 from the start edge) is still in view, whichever corner it starts from.
    struct Case {
        ZVScroll::Start_Corner corner;
        bool horizontal;
        const char* padding;
        float p;        // the content's position on the scroll axis
        Vector3 cell0;  // the centre of cell 0
        Vector2 pivot;
    } cases[] = {
        {ZVScroll::Start_Corner::UpperLeft, true, "250, 0, 0, 0", -300, {300, -50, 0}, {0, 1}},
        {ZVScroll::Start_Corner::UpperRight, true, "0, 250, 0, 0", 300, {-300, -50, 0}, {1, 1}},
        {ZVScroll::Start_Corner::LowerLeft, true, "250, 0, 0, 0", -300, {300, 50, 0}, {0, 0}},
        {ZVScroll::Start_Corner::LowerRight, true, "0, 250, 0, 0", 300, {-300, 50, 0}, {1, 0}},
        {ZVScroll::Start_Corner::UpperLeft, false, "0, 0, 250, 0", 300, {50, -300, 0}, {0, 1}},
        {ZVScroll::Start_Corner::UpperRight, false, "0, 0, 250, 0", 300, {-50, -300, 0}, {1, 1}},
        {ZVScroll::Start_Corner::LowerLeft, false, "0, 0, 0, 250", -300, {50, 300, 0}, {0, 0}},
        {ZVScroll::Start_Corner::LowerRight, false, "0, 0, 0, 250", -300, {-50, 300, 0}, {1, 0}},
    };
    for (auto& c : cases) {
        SetUp();
        std::string what =
            std::to_string(static_cast<int>(c.corner)) + (c.horizontal ? " horizontal" : " vertical");
        lua.DoString("zv.start_position = " + std::to_string(static_cast<int>(c.corner)) +
                     " zv.horizontal = " + (c.horizontal ? "true" : "false") +
                     " zv.max_count = 30 zv.padding = V.Vector4.New(" + c.padding + ")");
        Frame();
        EXPECT_EQ(content->pivot(), c.pivot) << what;
        EXPECT_EQ(content->anchorMin(), c.pivot) << what;
        EXPECT_EQ(window->transform().GetChild(0)->sceneObject()->GetComponent<RectTransform>()->pivot(),
                  c.pivot)
            << what;
        (c.horizontal ? content->transform().localPosition.x : content->transform().localPosition.y) = c.p;
        lua.DoString("zv:ChangePage(30, false)");
        EXPECT_EQ(c.horizontal ? X() : Y(), c.p) << what << ": the position was not kept";
        ASSERT_EQ(Eval("return zv:ChangeItem(0) ~= nil"), "true") << what << ": cell 0 in view has no item";
        EXPECT_EQ(SceneObject::Find("cell0")->transform().localPosition, c.cell0) << what;
        EXPECT_LE(zv->visibleCount(), 3u * 7u) << what;
    }
}

TEST_F(ZVScrollTest, RemoveItemShiftsTheObjectsBackAndKeepsTheContentSize) {
    lua.DoString("zv.max_count = 4");
    Frame();
    float height = content->rect().height;
    lua.DoString("take() zv:ChangePage(4, false) take()");
    Frame(3);
    lua.DoString("take() removed = zv:RemoveItem(1)");
    EXPECT_EQ(Take(), "idle3");
    EXPECT_EQ(Eval("return removed"), "nil");
    EXPECT_EQ(Eval("local i = zv:ChangeItem(0) return i.uiid .. ' ' .. i.o.name .. ' ' .. i.index"),
              "u1 cell1 0");
    EXPECT_EQ(Eval("return zv:ChangeItem(2).o.name .. ' ' .. tostring(zv:ChangeItem(3))"), "cell3 nil");
    EXPECT_FALSE(SceneObject::Find("cell0")) << "the removed cell's object is still shown";
    EXPECT_EQ(Eval("return V.SceneObject.Find('cell1').transform.localPosition"), "(50, -50, 0)");
    EXPECT_EQ(zv->queuedCount(), 0u) << "the moved objects kept their content";
    EXPECT_EQ(content->rect().height, height) << "the content size waits for the next ChangePage";
    lua.DoString("zv:RemoveItem(9) zv:RemoveItem(0)");
    EXPECT_EQ(Eval("return zv.max_count"), "3");
}

TEST_F(ZVScrollTest, ObjectsThatArriveLate) {
    lua.DoString("deferAdd = true zv.max_count = 30");
    Frame();
    EXPECT_EQ(zv->visibleCount(), 9u);
    // Scrolled four rows on: the range 12..20 takes the nine items back from the pool, last in
    // first out (item 8 for index 12).
    content->transform().localPosition.y = 400;
    lua.DoString("take() zv:ChangePage(30, false)");
    EXPECT_EQ(Take(), "idle0 idle1 idle2 idle3 idle4 idle5 idle6 idle7 idle8");
    // A reused item's object: a content change and the cell of its current index.
    lua.DoString("zv:AddItem(pending[8].item, pending[8].o, 'late8')");
    EXPECT_EQ(zv->queuedCount(), 1u);
    EXPECT_EQ(Eval("return pending[8].o.transform.localPosition"), "(50, -450, 0)");
    Frame();
    EXPECT_EQ(Take(), "change12");
    // A pooled item's object: kept and hidden, neither placed nor queued.
    lua.DoString("zv:ChangePage(0, true) zv:AddItem(pending[0].item, pending[0].o, 'late0')");
    EXPECT_EQ(Eval("local p = pending[0] return p.item.o.name .. p.item.uiid .. tostring(p.o.activeSelf) .. "
                   "tostring(p.o.transform.localPosition) .. p.item.index"),
              "cell0late0false(0, 0, 0)-1");
    EXPECT_EQ(zv->queuedCount(), 0u);
    // The pool hands it out first, with its object: placed at index 0 with a content change.
    lua.DoString("take() zv:ChangePage(30, true)");
    EXPECT_EQ(Eval("return tostring(pending[0].o.activeSelf) .. pending[0].item.index .. "
                   "tostring(pending[0].o.transform.localPosition)"),
              "true0(50, -50, 0)");
    Frame();
    EXPECT_EQ(Take(), "change0 change8") << "the two items with objects";
}

TEST_F(ZVScrollTest, VetoesBlockTheRestOfTheGesture) {
    lua.DoString(R"(
        zv.horizontal = true zv.max_count = 100 zv.deceleration = 1 zv.OnGenItem = nil
        answers = {false}
        zv.OnUseBeginDrag = function(e) rec('begin' .. e.pointerId) return table.remove(answers, 1) ~= false end
        zv.OnUseDrag = function(e) rec('drag') return true end
        zv.OnUseEndDrag = function(e) rec('end') return true end
    )");
    Frame();
    DragX(200, {185, 150});
    EXPECT_EQ(X(), 0) << "a vetoed gesture moved the content";
    EXPECT_EQ(Take(), "begin0 drag drag end");
    DragX(200, {185, 150});
    EXPECT_EQ(X(), -35) << "the next gesture was not asked again";
    EXPECT_EQ(Take(), "begin0 drag drag end");
    // A veto that fails counts as no answer.
    lua.DoString("zv.OnUseBeginDrag = function() error('veto failed') end");
    DragX(200, {185, 150});
    EXPECT_EQ(X(), -70);
    EXPECT_TRUE(Logged("veto failed"));
}

TEST_F(ZVScrollTest, ALayoutBetweenBeginDragAndItsFirstStepDoesNotJump) {
    lua.DoString("zv.horizontal = true zv.max_count = 100 zv.deceleration = 1");
    Frame();
    DragX(200, {185, 150});
    ASSERT_EQ(X(), -35);
    PointerEventData data;
    data.position = {40, 150};
    zv->OnBeginDrag(data);
    lua.DoString("zv:ChangePage(100, false)");
    EXPECT_EQ(X(), -35);
    data.position = {30, 150};
    zv->OnDrag(data);
    EXPECT_EQ(X(), -45);
}

TEST_F(ZVScrollTest, UnsafeSettingsAreLoggedAndLayNothingOut) {
    struct Case {
        const char* setup;
        const char* error;
    } cases[] = {
        {"zv.cellSize = Vec2(0, 0)", "cell plus spacing must be above 0"},
        {"zv.cellSize = Vec2(100, 20) zv.spacing = Vec2(0, -20)", "cell plus spacing must be above 0"},
        {"zv.cellSize = Vec2(0 / 0, 100)", "cell plus spacing must be above 0"},
        {"zv.constent = nil", "needs its constent and mask"},
        {"zv.mask = nil", "needs its constent and mask"},
    };
    for (auto& c : cases) {
        SetUp();
        lua.DoString(std::string("zv.max_count = 20 ") + c.setup);
        Frame();
        lua.DoString("zv:ChangePage(20, true)");
        DragX(200, {185, 100});
        EXPECT_TRUE(Logged(c.error)) << c.setup;
        EXPECT_EQ(Take(), "") << c.setup;
        EXPECT_EQ(zv->visibleCount(), 0u) << c.setup;
        EXPECT_EQ(X(), 0) << c.setup;
    }
}

}  // namespace
}  // namespace UiListTest
