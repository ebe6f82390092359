// The fast grid on a real scroll view, driven from Lua: the slot rule, content sizes, weights,
// coalesced repositions, ClearData, focus, variable-size placement, the order of callbacks,
// the shown test, the references it releases, the unsafe inputs it refuses and the callbacks
// that change the grid under a reposition.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/ScrollRect.h"
#include "tests/ui/UiListFixture.h"
#include "ui/UIFastGrid.h"
#include "ui/UIScrollRect.h"

namespace UiListTest {
namespace {

// A vertical grid on the content of a 200 x 300 view; the template is 60 x 60 so that sizing
// shows. Lua records "init<slot>", "bind<id>@<slot>", "show<id>", "hide<id>", "end", "changed".
// add(n) adds records with IDs 1..n in that order (ascending weights, Small2Large).
class UIFastGridTest : public UiListFixture {
protected:
    // The base set-up comes first, as the view, the template and the Lua chunk need its canvas and
    // state. Tests call this again for a new grid between cases. Unrestricted movement without
    // inertia lets a position outside the content, such as y = -50, stay where a test puts it.
    void SetUp() override {
        UiListFixture::SetUp();
        view = MakeView();
        scroll = view->AddComponent<UIScrollRect>();
        scroll->horizontal = false;
        scroll->inertia = false;
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        SceneObject* contentObject = SceneObject::Create("content", view);
        content = TopLeftRect(contentObject, {200, 0});
        scroll->content = content;
        grid = contentObject->AddComponent<UIFastGrid>();
        SceneObject* item = SceneObject::Create("item", canvas);
        TopLeftRect(item, {60, 60});
        // The objects are found by the names given above. The init callback stores the item in
        // LuaUITable, which the refresh callback receives as `ui`; that is how a bind can report
        // its slot. A clone whose init sets no table would give the refresh nothing to index.
        lua.DoString(R"(
            grid = V.SceneObject.Find('content'):GetComponent('UIFastGrid')
            grid.OriginalPrefab = V.SceneObject.Find('item')
            grid.Small2Large = true
            grid:RegisterLuaFunction(function(item)
                rec('init' .. item.Index)
                item.LuaUITable = {item = item}
            end, function(ui, data) rec('bind' .. data.id .. '@' .. ui.item.Index) end,
            function() rec('end') end)
            grid.LuaShowData = function(d) rec('show' .. d.id) end
            grid.LuaHideData = function(d) rec('hide' .. d.id) end
            grid.LuaOnValueChanged = function() rec('changed') end
            function add(n, from)
                for i = from or 1, n do grid:AddData1(i, {id = i}, 0, i, 0) end
            end
        )");
    }
    // Reading empties the record, so each call returns what was recorded since the one before.
    // Tests also call it just to drop the entries of their preparation.
    std::string Take() { return Eval("return take()"); }
    // The active clones by slot: "slot:id@y".
    std::string Clones() const {
        std::string out;
        for (auto& slot : grid->GridItems) {
            // A slot can be empty: its clone was destroyed, or there was no template to make it
            // from.
            FastGridItem* item = slot.get();
            if (!item || !item->sceneObject()->activeSelf()) continue;
            if (!out.empty()) out += ' ';
            char text[64];
            // Adding 0.0f turns a negative zero into a positive one, so that the first row prints
            // as "@0" and not "@-0".
            std::snprintf(text, sizeof text, "%d:%lld@%g", item->Index, static_cast<long long>(item->ID()),
                          item->transform().localPosition.y + 0.0f);
            out += text;
        }
        return out;
    }
    // A positive y moves the content up, so y = 700 puts row 7 at the top of the view. The frame
    // afterwards lets the scroll view notice the move and tell the grid.
    void ScrollTo(float y) {
        content->transform().localPosition.y = y;
        Frame();
    }
    float ContentHeight() const { return content->rect().height; }

    SceneObject* view = nullptr;
    UIScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    UIFastGrid* grid = nullptr;
};

TEST_F(UIFastGridTest, SlotRuleAcrossScrollPositions) {
    lua.DoString("add(10)");
    Frame();
    ASSERT_EQ(grid->GridItems.size(), 4u) << "ceil(300 / 100) + 1 slots";
    struct Case {
        float y;
        const char* clones;
        const char* fault;
    } cases[] = {
        {0, "0:1@0 1:2@-100 2:3@-200 3:4@-300", "the first rows at rest"},
        {700, "0:9@-800 1:10@-900 2:3@-200 3:8@-700",
         "record 9 (ID 10) belongs in slot 1; slot 2, unused, keeps its last record"},
        {150, "0:5@-400 1:2@-100 2:3@-200 3:4@-300", "a record a pool apart takes the slot"},
        {-50, "0:1@0 1:2@-100 2:3@-200", "a negative first row gets no clone"},
    };
    // The cases share one grid and depend on their order: at 700 slot 2 shows record 3 because the
    // case at 0 bound it. A row goes to the slot of its index modulo 4, so rows 7, 8 and 9 take
    // slots 3, 0 and 1.
    for (auto& c : cases) {
        ScrollTo(c.y);
        // Clones() would list slot 3 as well while its clone is active, so this case compares the
        // record of that slot alone. It got ID 4 from the case at 150.
        if (c.y == -50) {
            // The clone of slot 3 keeps its last record but the rows before the start place none.
            EXPECT_EQ(grid->GridItems[3]->ID(), 4) << c.fault;
            continue;
        }
        EXPECT_EQ(Clones(), c.clones) << c.fault;
    }
    // Four slots have indices 0 to 3; an init of slot 4 would mean that scrolling had enlarged the
    // pool.
    EXPECT_EQ(Take().find("init4"), std::string::npos) << "more clones than the pool";
}

TEST_F(UIFastGridTest, ContentSizeByModeAndLastRow) {
    struct Case {
        const char* setup;
        int records;
        float size;  // along the scroll axis
        const char* fault;
    } cases[] = {
        {"grid.ConstraintCount = 3 grid.Offset = Vec2(5, 20)", 7, 20 + 100 * 3,
         "rows of three, Offset before"},
        {"grid.ConstraintCount = 3 grid.Spacing = Vec2(4, 10)", 9, 110 * 3, "spacing per row"},
        {"grid.Changeable = true grid.MinCellSize = 50 grid.Spacing = Vec2(0, 10) grid.Offset = Vec2(0, 5)",
         3, 5 + (50 + 10) * 3, "variable: Offset + extents + Spacing x count"},
    };
    // A part-filled row counts as a whole one: seven records, three across, need three rows, 20 +
    // 300 = 320. In the variable case the records have size 0, which MinCellSize raises to 50, so
    // the total is 5 + 60 * 3 = 185.
    for (auto& c : cases) {
        SetUp();
        lua.DoString(c.setup);
        lua.DoString("add(" + std::to_string(c.records) + ")");
        Frame();
        EXPECT_FLOAT_EQ(ContentHeight(), c.size) << c.fault;
    }
    // The last of seven records with three across sits alone in the third row.
    SetUp();
    lua.DoString("grid.ConstraintCount = 3 grid.Offset = Vec2(5, 20) add(7)");
    Frame();
    FastGridItem* last = grid->GridItems[6].get();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->ID(), 7);
    // Index 6 with three across is row 2, column 0: x is the Offset of 5 and y is -(20 + 2 * 100)
    // = -220.
    EXPECT_EQ(last->transform().localPosition, (Vector3{5, -220, 0}));
    // Horizontal rows fill columns top to bottom.
    SetUp();
    // Both flags are changed so that the view scrolls along x alone, in keeping with the fixed row
    // count set below.
    scroll->horizontal = true;
    scroll->vertical = false;
    lua.DoString(
        "grid.ConstraintType = host.UIFastGrid.Constraint.FixedRowCount grid.ConstraintCount = 2 add(5)");
    Frame();
    EXPECT_FLOAT_EQ(content->rect().width, 300);
    // Two rows to a column put index 3 in column 1, row 1. Five records need three columns, hence
    // the width of 300.
    EXPECT_EQ(grid->GridItems[3]->transform().localPosition, (Vector3{100, -100, 0}));
}

TEST_F(UIFastGridTest, WeightTakesTheSecondPartUnsigned) {
    struct Case {
        int32_t w0, w1;
        int64_t weight;
    } cases[] = {
        {5, 1, (int64_t{5} << 32) | 1},
        {5, -1, (int64_t{5} << 32) | 0xFFFFFFFFLL},
        {-1, 0, static_cast<int64_t>(0xFFFFFFFF00000000ULL)},
        {INT32_MIN, INT32_MAX, static_cast<int64_t>(0x800000007FFFFFFFULL)},
    };
    for (auto& c : cases) {
        FastGridItemData d(1, {});
        d.SetWeight(c.w0);
        d.SetWeight1(c.w1);
        // In the second case sign extension of -1 would set all the upper bits too and turn the
        // whole weight into -1, losing the 5. The cast to unsigned keeps the first part as it is.
        EXPECT_EQ(d.Weight(), c.weight) << c.w0 << "," << c.w1;
    }
    // Descending by default: Weight1 -1 counts as the largest low half.
    lua.DoString(
        "grid.Small2Large = false grid:AddData1(1, {id = 1}, 1, 1, 0) grid:AddData1(2, {id = 2}, 1, -1, 0)");
    Frame();
    // The order is read after a frame because adding a record only asks for the sort; the
    // reposition does it.
    EXPECT_EQ(Eval("return grid:GetDataByIndex(0).ID"), "2");
}

TEST_F(UIFastGridTest, ChangesInAFrameCostOneRepositionInTheNext) {
    Frame();  // started: initialised and disabled
    EXPECT_FALSE(grid->enabled());
    // The change callback is removed because the scroll view's report of the new content size
    // would add a "changed" to the log checked below.
    lua.DoString("grid.LuaOnValueChanged = nil take()");
    lua.DoString(
        "grid:AddData1(3, {id = 3}, 0, 3, 0) grid:AddData1(1, {id = 1}, 0, 1, 0) "
        "grid:AddData1(2, {id = 2}, 0, 2, 0)");
    EXPECT_EQ(Eval("return tostring(grid.RepositionNow) .. tostring(grid.enabled)"), "truetrue");
    EXPECT_EQ(Take(), "") << "a reposition before the next frame";
    Frame();
    // The records were added as 3, 1, 2 but are bound as 1, 2, 3 and once each, so the sort ran
    // before the placing and the three additions shared one pass.
    EXPECT_EQ(Take(), "init0 bind1@0 init1 bind2@1 init2 bind3@2 show1 show2 show3")
        << "one sorted reposition, the first record at rest shown";
    EXPECT_FALSE(grid->enabled());
    EXPECT_EQ(Eval("return grid.RepositionNow"), "false");
    Frame(2);
    EXPECT_EQ(Take(), "") << "a disabled grid repositioned again";
    lua.DoString("grid.RepositionNow = false");
    EXPECT_FALSE(grid->enabled()) << "writing false asked for a reposition";
}

TEST_F(UIFastGridTest, ClearDataDeactivatesEverythingWithoutCallbacks) {
    lua.DoString("grid.LuaOnValueChanged = nil grid.Offset = Vec2(0, 15) add(6)");
    Frame();
    Take();
    lua.DoString("grid:ClearData() grid:PhoneReposition()");
    EXPECT_EQ(Clones(), "");
    // With no records the content is as long as the Offset alone.
    EXPECT_FLOAT_EQ(ContentHeight(), 15);
    EXPECT_EQ(Take(), "") << "hide or end callbacks from a cleared list";
    EXPECT_TRUE(grid->RefreshAll) << "an empty list completed the reposition";
    // The same IDs again: RefreshAll binds them all, then clears.
    lua.DoString("add(2)");
    Frame();
    // There is no init, because the deactivated clones of slots 0 and 1 are used again. Those
    // slots showed the same IDs before, so it is RefreshAll that makes sure of the binds.
    EXPECT_EQ(Take(), "bind1@0 bind2@1 show1 show2");
    EXPECT_FALSE(grid->RefreshAll);
}

TEST_F(UIFastGridTest, FocusScrollsTheRecordToTheStart) {
    struct Case {
        const char* setup;
        int records;
        int64_t focus;
        float y;  // content's local y afterwards
        const char* fault;
    } cases[] = {
        {"", 10, 6, 500, "fixed: row 5 at the top"},
        {"", 10, 99, 0, "fixed: an unknown ID goes to the start"},
        {"grid.Offset = Vec2(0, 50)", 10, 6, 500.0f / 700 * 750, "focus leaves Offset out, as it always did"},
        {"", 3, 3, 0, "a list no longer than its view stays at its start"},
        {"grid.ConstraintCount = 3", 2, 2, 0, "L below zero: the start, never NaN"},
        {"grid.Changeable = true grid.MinCellSize = 100", 10, 99, 700,
         "variable: an unknown ID goes to the end"},
        {"grid.Changeable = true grid.MinCellSize = 100", 10, 4, 300,
         "variable: the sum of the extents before it"},
    };
    // Ten rows of 100 in a view of 300 leave L = 1000 - 300 = 700 to scroll, and record 6 starts
    // at 500. With an Offset of 50 the focus still computes the share 500 / 700, but the view
    // applies it to 750, which gives about 535.7.
    for (auto& c : cases) {
        SetUp();
        lua.DoString(c.setup);
        lua.DoString("add(" + std::to_string(c.records) + ")");
        Frame();
        grid->FocusID = c.focus;
        lua.DoString("grid:Reposition()");
        EXPECT_NEAR(content->transform().localPosition.y, c.y, 1e-3) << c.fault;
        // A focus is used up by the reposition that carries it out; 0 stands for no focus. Left
        // set, it would pull the view back at the next reposition.
        EXPECT_EQ(grid->FocusID, 0) << c.fault;
    }
}

TEST_F(UIFastGridTest, VariableSizePlacement) {
    // Extents 100, 50 (30 is below MinCellSize), 200, 80 with spacing 10 after an Offset of 5:
    // far edges 105, 165, 375, 465.
    lua.DoString(R"(
        grid.Changeable = true grid.MinCellSize = 50 grid.Spacing = Vec2(0, 10) grid.Offset = Vec2(7, 5)
        for i, size in ipairs({100, 30, 200, 80}) do grid:AddData1(i, {id = i}, 0, i, size) end
    )");
    Frame();
    // The four spacings include one after the last record: 5 + 430 + 40 = 475, ten beyond the last
    // far edge of 465.
    EXPECT_FLOAT_EQ(ContentHeight(), 5 + 100 + 50 + 200 + 80 + 40);
    Take();
    struct Case {
        float distance;
        const char* clones;
        const char* log;
    } cases[] = {
        {0, "0:1@-5 1:2@-115 2:3@-175 3:4@-385", ""},
        {170, "0:1@-5 1:2@-115 2:3@-175 3:4@-385", "hide1 hide2 changed"},
        {104, "0:1@-5 1:2@-115 2:3@-175 3:4@-385", "changed"},  // record 1 still reaches into the view
        {465, "0:1@-5 1:2@-115 2:3@-175 3:4@-385", "changed"},  // past the last record: nothing placed
    };
    for (auto& c : cases) {
        ScrollTo(c.distance);
        EXPECT_EQ(Clones(), c.clones) << c.distance;
        std::string log = Take();
        // All four records have a slot of their own, so no scroll distance has to give a clone
        // another record.
        EXPECT_EQ(log.find("bind"), std::string::npos) << c.distance << ": " << log;
    }
    // Past the end a PhoneReposition does not complete: no end callback.
    lua.DoString("grid:PhoneReposition()");
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(grid->GridItems[0]->transform().localPosition.x, 7);
    // A size change alone keeps the content size until the count changes.
    lua.DoString("grid:SetDataSizeValueByID(3, 400) grid:Reposition()");
    // Record 3 grows by 200, but the count is still 4 and the content stays at 475. The growth is
    // included once a fifth record is added.
    EXPECT_FLOAT_EQ(ContentHeight(), 475);
    lua.DoString("grid:AddData1(5, {id = 5}, 0, 5, 0) grid:Reposition()");
    // The new record has size 0, which counts as the minimum of 50, plus its spacing of 10: 475 +
    // 200 + 60 = 735.
    EXPECT_FLOAT_EQ(ContentHeight(), 475 + 200 + 50 + 10);
    ScrollTo(170);  // record 3 now reaches to 575
    EXPECT_EQ(grid->GridItems[2]->ID(), 3);
}

TEST_F(UIFastGridTest, CallbackOrderOfARepositionAndOfAScroll) {
    Frame();
    Take();
    lua.DoString("add(6) grid:PhoneReposition()");
    // All clones are made and bound before the first show callback, and the end callback comes
    // last. Record 4 is bound but not shown, as it starts at 300, the bottom of the view.
    EXPECT_EQ(Take(), "init0 bind1@0 init1 bind2@1 init2 bind3@2 init3 bind4@3 show1 show2 show3 end");
    Frame();
    // The scroll view reports the content's new size: a reposition without changes.
    EXPECT_EQ(Take(), "changed") << "the pending flag survived the reposition that ran it";
    ScrollTo(150);
    // Placing comes first: slot 0 passes from record 1 to record 5, which hides 1. The shown test
    // then goes through the slots: 5 is shown, 2 is hidden as its top at 100 lies above 150, and 4
    // is shown.
    EXPECT_EQ(Take(), "hide1 bind5@0 show5 hide2 show4 changed");
    // A new clone gets its init before it is sized, placed or bound.
    SetUp();
    lua.DoString(R"(
        grid:RegisterLuaFunction(function(item)
            local r = V.UI.RectTransform.Of(item.sceneObject)
            rec('init' .. r:GetSizeDelta().x .. '@' .. tostring(item.transform.position) .. '#' .. item.ID)
            item.LuaUITable = {}
        end, function(ui, data) rec('bind' .. data.id) end, nil)
        add(1)
    )");
    Frame();
    // At its init the clone still has the template's width of 60, the position zero and ID 0. An
    // init callback therefore can't rely on the cell's size, place or record.
    EXPECT_EQ(Take(), "init60.0@(0, 0, 0)#0 bind1 show1 changed");
    EXPECT_EQ(grid->GridItems[0]->sceneObject()->GetComponent<RectTransform>()->sizeDelta(),
              (Vector2{100, 100}));
}

TEST_F(UIFastGridTest, BindingSkipsTheSameRecordUnlessAskedFor) {
    struct Case {
        const char* setup;
        const char* log;
    } cases[] = {
        {"", ""},
        {"grid.AlwaysRefresh = true", "bind0@0 bind0@0"},  // again at the scroll view's size report
        {"grid.RefreshAll = true", "bind0@0"},
    };
    for (auto& c : cases) {
        SetUp();
        lua.DoString(c.setup);
        lua.DoString("grid.LuaShowData = nil grid.LuaOnValueChanged = nil grid:AddData(0, {id = 0})");
        Frame();
        // A new clone reports ID 0, so a record with ID 0 looks as if it were already bound and is
        // skipped unless a refresh is asked for. The space is added only when a bind is expected
        // after the init.
        EXPECT_EQ(Take(), std::string("init0") + (*c.log ? " " : "") + c.log)
            << "ID 0 on an empty clone: " << c.setup;
    }
    // RefreshItem and RefreshAllItem call the refresh for the clones that hold the record.
    SetUp();
    lua.DoString("add(3)");
    Frame();
    Take();
    lua.DoString("grid:RefreshItem(2) grid:RefreshItem(9) grid:RefreshAllItem()");
    // The call for ID 9 adds nothing, as no clone holds that record. The other two bind although
    // the records are unchanged.
    EXPECT_EQ(Take(), "bind2@1 bind1@0 bind2@1 bind3@2");
}

TEST_F(UIFastGridTest, ShownTestAndCheckDataIsShow) {
    lua.DoString("add(6) kept = grid:GetLuaDataByIndex(0)");
    Frame();
    struct Case {
        float y;
        const char* setup;
        const char* shown;  // CheckDataIsShow of records 1..4
        const char* fault;
    } cases[] = {
        {0, "", "1110", "the first record at rest is shown; the fourth starts at the view's bottom"},
        {1, "", "0111", "a record whose top left the view counts as above it"},
        {1, "grid.refreshTopOffSetY = 5", "1111", "the top tolerance keeps it"},
        {0, "grid.refreshBottomOffSetY = -20", "1111", "the bottom tolerance keeps the fourth"},
    };
    for (auto& c : cases) {
        // The cases share one grid, so the tolerances of one case must not carry over into the
        // next.
        lua.DoString("grid.refreshTopOffSetY = 0 grid.refreshBottomOffSetY = 0");
        lua.DoString(c.setup);
        // The tops lie at 0, 100, 200 and 300 minus y. At y = 1 record 1 is 1 above the view and
        // record 4 is at 299, just inside; a top tolerance of 5 covers the 1.
        ScrollTo(c.y);
        std::string shown;
        for (int i = 0; i < 4; ++i)
            shown += Eval("return grid:CheckDataIsShow(grid:GetLuaDataByDataID(" + std::to_string(i + 1) +
                          ")) and 1 or 0");
        EXPECT_EQ(shown, c.shown) << c.fault;
    }
    // Records are found by the identity of the Lua table, not by its contents, so a caller must
    // keep the table that it added.
    EXPECT_EQ(Eval("return grid:CheckDataIsShow({id = 1})"), "false") << "a copy is not the record's table";
    EXPECT_EQ(Eval("return grid:CheckDataIsShow(nil)"), "false");
}

TEST_F(UIFastGridTest, RecordThatChangesSlotAfterASortIsHiddenThenShown) {
    lua.DoString("add(3)");
    Frame();
    Take();
    // Record 1 goes last: slot 0 takes record 2 (hiding 1), slot 2 takes record 1 (hiding 3).
    lua.DoString("grid:SetDataWeight1ByID(1, 100) grid:Reposition()");
    // The binds are finished before the shows begin. For record 1 this puts its hide from slot 0
    // before its show from slot 2, so the last callback Lua gets for it agrees with what is on
    // screen.
    EXPECT_EQ(Take(), "hide1 bind2@0 hide2 bind3@1 hide3 bind1@2 show2 show3 show1");
    EXPECT_EQ(Clones(), "0:2@0 1:3@-100 2:1@-200");
}

TEST_F(UIFastGridTest, DuplicateIdsShareTheirFirstRecordAndItsClone) {
    lua.DoString("grid:AddData1(7, {id = 7, n = 'a'}, 0, 1, 0) grid:AddData1(7, {id = 7, n = 'b'}, 0, 2, 0)");
    Frame();
    EXPECT_EQ(Eval("return grid:GetData(7).LuaDataTable.n"), "a");
    EXPECT_EQ(Eval("return grid:GetLuaDataByDataID(7).n"), "a");
    // Swapped by a sort: each clone already shows an ID 7, so neither is bound again.
    lua.DoString("take() grid.Small2Large = false grid:Reposition()");
    EXPECT_EQ(Take(), "");
    // Lua counts from 1, so this is slot 0. It keeps the record it was bound to, while index 0 of
    // the list is now the other one: binding compares IDs, not records.
    EXPECT_EQ(Eval("return grid.GridItems[1].Data.LuaDataTable.n"), "a");
    EXPECT_EQ(Eval("return grid:GetDataByIndex(0).LuaDataTable.n"), "b");
    // After the descending sort 'b' is the first record with ID 7, so it is the one removed. The
    // string joins the result, the name of the record left and the count: "true", "a", "1".
    EXPECT_EQ(
        Eval("return tostring(grid:RemoveData(7)) .. grid:GetData(7).LuaDataTable.n .. grid:GetDataCount()"),
        "truea1");
    EXPECT_EQ(Eval("return grid:RemoveData(8)"), "false");
    // IDs are 64-bit in every lookup: 2^40 + 5 is not 5.
    lua.DoString("grid:AddData(1099511627781, {n = 'wide'}) grid:AddData(5, {n = 'five'})");
    // Cut to 32 bits, 1099511627781 would become 5 and both lookups would find the same record.
    EXPECT_EQ(Eval("return grid:GetLuaDataByDataID(1099511627781).n .. grid:GetLuaDataByDataID(5).n"),
              "widefive");
    EXPECT_EQ(Eval("return grid:GetData(1099511627781).ID"), "1099511627781");
}

TEST_F(UIFastGridTest, DestructionReleasesEveryReference) {
    // The keys of `weak` don't keep their objects alive, so an entry stays just as long as
    // something else, here the grid, refers to the object. The second collection frees what
    // finalisers run by the first still held.
    lua.DoString(R"(
        weak = setmetatable({}, {__mode = 'k'})
        local function keep(v) weak[v] = true return v end
        grid:RegisterLuaFunction(keep(function(item) item.LuaUITable = keep({}) end),
            keep(function(ui, data) end), keep(function() end))
        grid.LuaShowData = keep(function() end)
        grid.LuaHideData = keep(function() end)
        grid.LuaOnValueChanged = keep(function() end)
        grid.LuaRepositionEnd = keep(function() end)
        for i = 1, 5 do grid:AddData(i, keep({})) end
        kept = grid:GetData(1)
        function count() collectgarbage() collectgarbage() local n = 0 for _ in pairs(weak) do n = n + 1 end return n end
    )");
    Frame();
    // Seven functions are passed to keep, but LuaRepositionEnd replaces the end callback given to
    // RegisterLuaFunction, so six are left: 5 + 4 + 6 = 15. Record 5 has no clone, hence four
    // clone tables.
    EXPECT_EQ(Eval("return count()"), "15") << "5 records, 4 clone tables, 6 functions (the overwritten end "
                                               "callback released)";
    Object::Destroy(content->sceneObject());
    Frame();
    EXPECT_EQ(Eval("return count()"), "0");
    // Lua may hold a record longer than the grid lives; it stays readable but has let go of its
    // table.
    EXPECT_EQ(Eval("return kept.LuaDataTable"), "nil") << "a record kept by Lua still held its table";
    EXPECT_EQ(scroll->onValueChanged.size(), 0u) << "the scroll view still calls a destroyed grid";
    Frame();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(UIFastGridTest, OverwrittenAndClearedReferencesAreReleased) {
    // The tracked objects here are the first show callback, replaced on the next line, and the
    // clone tables. keepTable is global so that the later chunks can track their own records in
    // the same table.
    lua.DoString(R"(
        weak = setmetatable({}, {__mode = 'k'})
        local function keep(v) weak[v] = true return v end
        keepTable = keep
        grid.LuaShowData = keep(function() end)
        grid.LuaShowData = function() end
        grid:RegisterLuaFunction(function(item) item.LuaUITable = keep({}) end, function() end, nil)
        add(2)
    )");
    Frame();
    // The tables of the clones go with the clones, while the records stay in the grid. With the
    // overwritten callback released too, nothing tracked is left.
    lua.DoString("grid:ClearGridItem()");
    EXPECT_EQ(Eval("collectgarbage() collectgarbage() return next(weak) == nil"), "true");
    // Records dropped by RemoveData and ClearData take their tables with them.
    lua.DoString("grid:AddData(7, keepTable({})) grid:AddData(8, keepTable({})) grid:RemoveData(7)");
    // Record 8 is still in the grid and accounts for the one entry; the table of record 7 went
    // with its removal.
    EXPECT_EQ(
        Eval("collectgarbage() collectgarbage() local n = 0 for _ in pairs(weak) do n = n + 1 end return n"),
        "1");
    lua.DoString("grid:ClearData()");
    EXPECT_EQ(Eval("collectgarbage() collectgarbage() return next(weak) == nil"), "true");
    Frame();
    lua.DoString("take() add(2) grid:Reposition()");
    ASSERT_TRUE(grid->GridItems[0].get()) << "a later reposition makes new clones";
    EXPECT_TRUE(grid->GridItems[0]->sceneObject()->activeSelf());
}

TEST_F(UIFastGridTest, UIScrollRectTellsLuaOfDragsAndReleasesItsCallbacks) {
    // Before initialisation: the grid looks its scroll view up to hold the callbacks.
    lua.DoString(R"(
        weak = setmetatable({}, {__mode = 'k'})
        local b, e = function() rec('begin') end, function() rec('stop') error('drag end failed') end
        weak[b] = true weak[e] = true
        grid:InitDragEvent(b, e)
        add(10)
    )");
    Frame();
    Take();
    InputModule::PointerDown(0, {100, 250});
    Frame();
    InputModule::PointerMove(0, {100, 280});
    Frame();
    InputModule::PointerUp(0, {100, 290});
    Frame();
    // The drag begins at 280 and moves the content at the release: 10 units.
    EXPECT_EQ(Take(), "begin stop hide1 show4 changed");
    EXPECT_TRUE(Logged("drag end failed")) << "the error in a callback was not logged";
    // Ten units up put the top of record 1 above the view and that of record 4 at 290, inside its
    // 300. This is why the log above hides 1 and shows 4.
    EXPECT_FLOAT_EQ(content->transform().localPosition.y, 10);
    Object::Destroy(view);
    Frame();
    EXPECT_EQ(Eval("collectgarbage() collectgarbage() return next(weak) == nil"), "true");
}

TEST_F(UIFastGridTest, UnsafeSettingsAreRefused) {
    struct Case {
        const char* setup;
        // 0 means that the grid gave up before making a pool.
        size_t slots;
        const char* error;  // logged, or ""
        const char* clones;
    } cases[] = {
        {"grid.CellSize = Vec2(100, 0)", 0, "not above 0", ""},
        {"grid.CellSize = Vec2(100, 20) grid.Spacing = Vec2(0, -30)", 0, "not above 0", ""},
        {"grid.Changeable = true grid.MinCellSize = 0", 0, "not above 0", ""},
        {"grid.ViewPortValue = 1 / 0", 0, "not finite", ""},
        {"grid.ViewPortValue = 0 / 0", 0, "not finite", ""},
        {"grid.ViewPortValue = 1e30", 0, "cells would be in view", ""},
        {"grid.ConstraintCount = 0", 4, "", "0:1@0 1:2@-100 2:3@-200 3:4@-300"},
        {"grid.ConstraintCount = -3", 4, "", "0:1@0 1:2@-100 2:3@-200 3:4@-300"},
    };
    for (auto& c : cases) {
        // The set-up must also empty `errors`: the two ConstraintCount rows expect none, although
        // the rows before them log.
        SetUp();
        lua.DoString(c.setup);
        lua.DoString("add(10)");
        Frame();
        // The frame has run the deferred reposition; this calls one directly, so both ways in must
        // refuse the same settings.
        lua.DoString("grid:PhoneReposition()");
        EXPECT_EQ(grid->GridItems.size(), c.slots) << c.setup;
        // A count of 0 or -3 is treated as 1: one column with rows 100 apart, and no error.
        EXPECT_EQ(Clones(), c.clones) << c.setup;
        if (*c.error)
            EXPECT_TRUE(Logged(c.error)) << c.setup;
        else
            EXPECT_TRUE(errors.empty()) << c.setup << ": " << errors.front();
    }
}

TEST_F(UIFastGridTest, MissingPiecesAreLogged) {
    // No template: logged each time a clone would be made; nothing placed.
    lua.DoString("grid.OriginalPrefab = nil add(2)");
    Frame();
    // The frame before has already logged the missing template; the count below is for one
    // reposition, with one message for each of the two records.
    errors.clear();
    lua.DoString("grid:Reposition()");
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "no prefab!"), 2);
    // The slot exists but holds no clone, which is why code that walks GridItems must test each
    // entry.
    EXPECT_EQ(grid->GridItems[0].get(), nullptr);
    // A template without a rectangle transform.
    SetUp();
    SceneObject::Create("bare", canvas);
    lua.DoString("grid.OriginalPrefab = V.SceneObject.Find('bare') add(1)");
    Frame();
    EXPECT_TRUE(Logged("bare GetCompoinent<RectTransform> is null"));
    // No scroll view: logged at initialisation and by every reposition; the setters do nothing.
    SetUp();
    SceneObject* lone = SceneObject::Create("lone", canvas);
    TopLeftRect(lone, {100, 100});
    lone->AddComponent<UIFastGrid>();
    // The setters and InitDragEvent run before the first frame, when the grid has not yet looked
    // for its scroll view, and must get by without one.
    lua.DoString(R"(
        lone = V.SceneObject.Find('lone'):GetComponent('UIFastGrid')
        lone:SetNormalizedPosition(0, 0) lone:SetVerticalNormalizedPosition(1) lone:SetHorizontalNormalizedPosition(1)
        lone:InitDragEvent(function() end, nil)
    )");
    Frame();
    lua.DoString("lone:Reposition()");
    // One message is from the initialisation and one from the Reposition above. A higher count
    // would mean that the setters log as well, or that a grid without changes repositions itself.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "Can't find the ScrollRect"), 2);
}

TEST_F(UIFastGridTest, CallbacksThatChangeTheGridUnderARepositionAreSafe) {
    struct Case {
        const char* inRefresh;  // run by the refresh callback of record 2
        const char* after;      // the clones after the next reposition
    } cases[] = {
        {"grid:ClearData()", ""},
        {"grid:ClearGridItem()", "0:1@0 1:2@-100 2:3@-200 3:4@-300"},
        {"grid:RemoveData(1) grid:RemoveData(3) grid:RemoveData(4)", "0:2@0 1:5@-100 2:6@-200"},
        {"for i = 1, 6 do grid:RemoveData(i) end", ""},
        {"for _, item in ipairs(grid.GridItems) do V.Object.Destroy(item.sceneObject) end",
         "0:1@0 1:2@-100 2:3@-200 3:4@-300"},
        {"add(20, 7) grid:ConstraintSort()", "0:1@0 1:2@-100 2:3@-200 3:4@-300"},
        {"grid:ClearData() add(1)", "0:1@0"},
        {"grid:Reposition() grid:PhoneReposition()", "0:1@0 1:2@-100 2:3@-200 3:4@-300"},
    };
    // The callback of record 2 runs while slot 1 is being filled, with slots 2 and 3 still to
    // come. Removing 1, 3 and 4 there leaves 2, 5 and 6, which the next reposition puts in slots 0
    // to 2, with slot 3 inactive.
    for (auto& c : cases) {
        SetUp();
        // With AlwaysRefresh each placing binds again, so the callback is reached whatever the
        // clone held before.
        lua.DoString("grid.AlwaysRefresh = true add(6)");
        // `done` is set before the change is made. Without it the case that calls Reposition from
        // the callback would bind record 2 again and enter itself without end.
        lua.DoString(
            std::string("grid:RegisterLuaFunction(function(item) item.LuaUITable = {item = item} end, "
                        "function(ui, data) if data.id == 2 and not done then done = true ") +
            c.inRefresh + " end end, function() rec('end') end) done = false");
        Frame();
        // Checked once here for the reposition that was disturbed, and again below for the one
        // that follows it.
        EXPECT_TRUE(errors.empty()) << c.inRefresh << ": " << errors.front();
        // Lets pending repositions and destroyed clones be dealt with, so that the explicit
        // Reposition starts from a settled grid.
        Frame(2);
        lua.DoString("grid:Reposition()");
        EXPECT_EQ(Clones(), c.after) << c.inRefresh;
        EXPECT_TRUE(errors.empty()) << c.inRefresh << ": " << errors.front();
    }
}

}  // namespace
}  // namespace UiListTest
