// The recycling lists per frame. UIFastGrid with 1,000 and 100,000 records (fixed cells four
// across, and variable sizes), scrolled end to end a row per frame with a Lua refresh, against a
// plain loop that binds the same visible records through the same callback; ZVScroll flung
// across 1,000 and 100,000 cells with its invariants checked every frame. Prints each ratio:
// a list's frame at 100,000 within 1.2 times its frame at 1,000, the grid within 2 times the
// plain loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/PointerEventData.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/ScrollRect.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "ui/ProtectedLuaCall.h"
#include "ui/UIFastGrid.h"
#include "ui/UIScrollRect.h"
#include "ui/UiBindings.h"
#include "ui/ZVScroll.h"

namespace {

using namespace VornEngine;

// The view shows six fixed rows of 100. kCell is also the distance scrolled per frame, in the
// variable-size lists too.
constexpr float kViewHeight = 600;
constexpr float kCell = 100;
constexpr int kAcross = 4;

// With both anchors and the pivot in the parent's top left corner, the size delta is the plain
// size and the anchored position is the offset from that corner. Raising y therefore moves the
// content up, which scrolls forward.
RectTransform* TopLeft(SceneObject* o, Vector2 size) {
    auto* r = RectTransform::Ensure(o);
    r->SetAnchorMin({0, 1});
    r->SetAnchorMax({0, 1});
    r->SetPivot({0, 1});
    r->SetSizeDelta(size);
    r->SetAnchoredPosition({});
    return r;
}

// Extent of record i in the variable-size lists: 50 to 149.
float SizeOf(int i) {
    // Records 0 to 3 measure 50, 87, 124 and 61. As 37 and 100 share no factor, any 100 records in
    // a row take every size from 50 to 149 once and average 99.5. The Lua script in ListScene
    // repeats this formula with i - 1, because its records count from 1; the two must stay equal,
    // or the plain loop finds other records than the grid.
    return 50.0f + static_cast<float>((i * 37) % 100);
}

// A scene with a 400 x 600 scroll view, its content and a Lua state whose refresh writes the
// record's id into the clone's table.
struct ListScene {
    explicit ListScene(int records, bool variable) {
        Engine::Reset();
        Log::SetEcho(false);
        Screen::SetWidth(750);
        Screen::SetHeight(1334);
        SceneObject* canvas = SceneObject::Create("canvas");
        canvas->AddComponent<Canvas>();
        SceneObject* view = SceneObject::Create("view", canvas);
        // The view is anchored again to the canvas's bottom left. With its pivot still at its own
        // top left, the position of 600 puts its lower edge on the canvas's lower edge.
        auto* v = TopLeft(view, {400, kViewHeight});
        v->SetAnchorMin({0, 0});
        v->SetAnchorMax({0, 0});
        v->SetAnchoredPosition({0, kViewHeight});
        scroll = view->AddComponent<UIScrollRect>();
        scroll->horizontal = false;
        // No inertia and no limits on movement, so that the offsets written by Scroll stand as
        // they are.
        scroll->inertia = false;
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        // The content starts with no height. Its real height is read only after the frame at the
        // end of this constructor.
        content = TopLeft(SceneObject::Create("content", view), {400, 0});
        scroll->content = content;
        grid = content->sceneObject()->AddComponent<UIFastGrid>();
        TopLeft(SceneObject::Create("item", canvas), {kCell, kCell});
        Lua::RegisterEngineBindings(lua);
        RegisterUiBindings(lua);
        // The script finds the objects by name, so 'content' and 'item' must match the names given
        // above, and the bindings must already be registered. The refresh is a global so that the
        // plain loop can fetch the very same function.
        lua.DoString(R"(
            grid = host.VornEngine.SceneObject.Find('content'):GetComponent('UIFastGrid')
            grid.OriginalPrefab = host.VornEngine.SceneObject.Find('item')
            refresh = function(ui, data) ui.id = data.id end
            grid:RegisterLuaFunction(function(item) item.LuaUITable = {} end, refresh, nil)
            records = {}
        )");
        // The two parameters reach Lua as globals in source text, for example "variable = true n =
        // 1000".
        lua.DoString(std::string("variable = ") + (variable ? "true" : "false") +
                     " n = " + std::to_string(records));
        // Fixed cells pass a size of 0 and set four columns; variable ones pass their size and
        // give 50, the smallest that occurs, as the minimum. The records also stay in a global
        // table for the plain loop.
        lua.DoString(R"(
            if variable then grid.Changeable = true grid.MinCellSize = 50 else grid.ConstraintCount = 4 end
            for i = 1, n do
                local t = {id = i}
                records[i] = t
                grid:AddData1(i, t, 0, i, variable and (50 + ((i - 1) * 37) % 100) or 0)
            end
            grid.Small2Large = true
        )");
        Engine::Get().Step(1.0f / 60);
        // The farthest scroll offset, where the content's lower edge meets the view's.
        length = content->rect().height - kViewHeight;
    }
    // One frame: a row further, back to the start after the end.
    void Scroll() {
        // y is a reference into the transform, and writing to it notifies nobody, so the event is
        // raised by hand. With a length of 950, y runs 0, 100 and so on to 900; the next step
        // would give 1000, so it returns to 0.
        float& y = content->transform().localPosition.y;
        y = y + row > length ? 0 : y + row;
        scroll->onValueChanged.Raise({});
    }
    Lua::LuaState lua;
    UIScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    UIFastGrid* grid = nullptr;
    float length = 0, row = kCell;
};

void BM_FastGrid(benchmark::State& state, bool variable) {
    ListScene scene(static_cast<int>(state.range(0)), variable);
    // No engine frame is stepped here. The time is that of moving the content and raising the
    // scroll event.
    for (auto _ : state) scene.Scroll();
    state.SetItemsProcessed(state.iterations());
}
void BM_FastGridFixed(benchmark::State& state) {
    BM_FastGrid(state, false);
}
void BM_FastGridVariable(benchmark::State& state) {
    BM_FastGrid(state, true);
}

// The plain loop: the records in view found by arithmetic (fixed) or by a binary search of the
// running sums (variable), each bound once through the same Lua refresh when its slot showed
// another record.
void BM_PlainLoop(benchmark::State& state, bool variable) {
    int n = static_cast<int>(state.range(0));
    ListScene scene(n, variable);
    lua_State* L = scene.lua;
    // The handles taken from here on are declared after the scene, so they are destroyed before
    // the Lua state it owns.
    lua_getglobal(L, "refresh");
    Lua::LuaFunction refresh(L, -1);
    lua_pop(L, 1);
    std::vector<Lua::LuaTable> records;
    lua_getglobal(L, "records");
    // The table stays on the Lua stack while each entry is pushed, wrapped and popped, so the
    // stack does not grow with n. Lua's entry i becomes records[i - 1].
    for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, -1, i);
        records.emplace_back(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    std::vector<float> ends(static_cast<size_t>(n));
    float e = 0;
    // ends[i] is where record i stops: 50, 137, 261, 322 and so on. At 100,000 records the sum is
    // 9,950,000, which is below 2^24, so a float still holds every step exactly.
    for (int i = 0; i < n; ++i) ends[static_cast<size_t>(i)] = e += SizeOf(i);
    int across = variable ? 1 : kAcross;
    // The extra row covers one cut off at the top while another shows at the bottom. Fixed cells
    // give 6 + 1 rows of four, a pool of 28; variable sizes count with the smallest record and
    // give 12 + 1, a pool of 13.
    int rows = static_cast<int>(std::ceil(kViewHeight / (variable ? 50 : kCell))) + 1;
    int pool = rows * across;
    std::vector<Lua::LuaTable> ui;
    for (int i = 0; i < pool; ++i) ui.push_back(Lua::LuaTable::New(L));
    // -1 matches no record, so every slot is bound on first use.
    std::vector<int> bound(static_cast<size_t>(pool), -1);
    float y = 0;
    for (auto _ : state) {
        // The same step and wrap as in Scroll, so both sides visit the same offsets.
        y = y + scene.row > scene.length ? 0 : y + scene.row;
        int first;
        // upper_bound finds the first record that ends beyond y: at y = 100 that is record 1,
        // which spans 50 to 137. A record ending exactly at y is out of view and skipped. Fixed
        // cells need no search: y = 200 is row 2, which starts at record 8.
        if (variable)
            first = static_cast<int>(std::upper_bound(ends.begin(), ends.end(), y) - ends.begin());
        else
            first = static_cast<int>(std::floor(y / kCell)) * across;
        for (int k = first; k < std::min(n, first + pool); ++k) {
            // Records in a row as long as the pool get different slots, and a record keeps its
            // slot while in view. Going from y = 0 to 100 with fixed cells moves the range from
            // 0-27 to 4-31, so only records 28 to 31 are bound, into slots 0 to 3.
            int slot = k % pool;
            if (bound[static_cast<size_t>(slot)] == k) continue;
            bound[static_cast<size_t>(slot)] = k;
            ProtectedLuaCall(refresh, ui[static_cast<size_t>(slot)], records[static_cast<size_t>(k)]);
        }
    }
    state.SetItemsProcessed(state.iterations());
}
void BM_PlainLoopFixed(benchmark::State& state) {
    BM_PlainLoop(state, false);
}
void BM_PlainLoopVariable(benchmark::State& state) {
    BM_PlainLoop(state, true);
}

// The argument is the record count, read through state.range(0). It becomes part of the run's
// name, as in "BM_FastGridFixed/1000", and main looks the times up by these strings, so a renamed
// benchmark drops its ratio without a message.
BENCHMARK(BM_FastGridFixed)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoopFixed)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FastGridVariable)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoopVariable)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// What the fling saw, per cell count.
struct FlingReport {
    size_t maxVisible = 0, maxItems = 0, maxChanges = 0, visibleLimit = 0, changeLimit = 0;
};
// Filled by the fling benchmark and read by main after all runs.
std::map<int64_t, FlingReport> flings;

// ZVScroll, vertical, three cells across a 300 x 600 window: flung again whenever the inertia
// dies, back the other way at an end. Each iteration is one engine frame.
void BM_ZVScrollFling(benchmark::State& state) {
    int cells = static_cast<int>(state.range(0));
    Engine::Reset();
    Log::SetEcho(false);
    Screen::SetWidth(750);
    Screen::SetHeight(1334);
    SceneObject* canvas = SceneObject::Create("canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* window = SceneObject::Create("zv", canvas);
    auto* w = RectTransform::Ensure(window);
    w->SetAnchorMin({0, 0});
    w->SetAnchorMax({0, 0});
    w->SetPivot({0, 0});
    w->SetSizeDelta({300, kViewHeight});
    SceneObject* mask = SceneObject::Create("mask", window);
    auto* m = RectTransform::Ensure(mask);
    // Anchors from corner to corner with a zero size delta make the mask exactly as large as the
    // window.
    m->SetAnchorMin({0, 0});
    m->SetAnchorMax({1, 1});
    m->SetSizeDelta({});
    RectTransform* content = RectTransform::Ensure(SceneObject::Create("content", mask));
    auto* zv = window->AddComponent<ZVScroll>();
    // These fields are set before the first engine frame, so the component starts with its final
    // cell count and size.
    zv->constent = content;
    zv->mask = m;
    zv->cellSize = {kCell, kCell};
    zv->max_count = cells;
    Lua::LuaState lua;
    Lua::RegisterEngineBindings(lua);
    RegisterUiBindings(lua);
    // items is never set back, so it counts the objects built over the whole call. Staying within
    // the limit therefore shows that cells are reused as the list moves on.
    lua.DoString(R"(
        V = host.VornEngine
        zv = V.SceneObject.Find('zv'):GetComponent('ZVScroll')
        items, changes = 0, 0
        zv.OnGenItem = function(item)
            items = items + 1
            local o = V.SceneObject.New('cell')
            o.transform:SetParent(zv.constent.transform)
            zv:AddItem(item, o, '')
        end
        zv.OnChangeItem = function(item) changes = changes + 1 end
    )");
    const float dt = 1.0f / 60;
    Engine::Get().Step(dt);
    FlingReport& report = flings[cells];
    // The library may call this function several times while it looks for an iteration count, so
    // each call starts a new report and the last one stays.
    report = {};
    // Six rows fit, one more may be partly visible, and each has three cells: (6 + 1) * 3 = 21.
    report.visibleLimit = static_cast<size_t>(std::ceil(kViewHeight / kCell) + 1) * 3;
    report.changeLimit = static_cast<size_t>(zv->max_count_update) + 1;
    float direction = 1;
    auto readInt = [&](const char* name) {
        lua_getglobal(lua, name);
        auto v = static_cast<size_t>(lua_tointeger(lua, -1));
        lua_pop(lua, 1);
        return v;
    };
    for (auto _ : state) {
        // At a delta of 1 or less the fling counts as over. Between the ends the next one keeps
        // its direction; at or past an end it turns back. The drag begins and ends at the same
        // point, the window's middle, and only the delta set before OnEndDrag differs.
        if (std::abs(zv->currentDelta()) <= 1) {
            float y = content->transform().localPosition.y;
            float end = content->rect().height - kViewHeight;
            if (y <= 0) direction = 1;
            if (y >= end) direction = -1;
            PointerEventData data;
            data.position = {150, 300};
            zv->OnBeginDrag(data);
            data.delta = {0, direction * 3000};
            zv->OnEndDrag(data);
        }
        // Cleared before the step so that the maximum is per frame. This and the readings below
        // are inside the timing, at the same cost for either cell count.
        lua.DoString("changes = 0");
        Engine::Get().Step(dt);
        report.maxVisible = std::max(report.maxVisible, zv->visibleCount());
        report.maxItems = std::max(report.maxItems, readInt("items"));
        report.maxChanges = std::max(report.maxChanges, readInt("changes"));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ZVScrollFling)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> perFrame;
    void ReportRuns(const std::vector<Run>& runs) override {
        // Aggregates such as mean and median are left out. The times stay in the registered unit,
        // which cancels in a ratio, provided both runs use the same one.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                perFrame[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Ratio(const char* what, const std::string& a, const std::string& b, double target) {
        auto x = perFrame.find(a), y = perFrame.find(b);
        // A run left out by a filter has no entry, and its ratio is skipped.
        if (x == perFrame.end() || y == perFrame.end() || y->second <= 0) return;
        double r = x->second / y->second;
        std::printf("%s: %.2f (target %.1f or less) %s\n", what, r, target, r <= target ? "PASS" : "FAIL");
    }
};

}  // namespace

int main(int argc, char** argv) {
    Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const char* mode : {"Fixed", "Variable"}) {
        std::string grid = std::string("BM_FastGrid") + mode, plain = std::string("BM_PlainLoop") + mode;
        std::string name = std::string("UIFastGrid ") + (mode[0] == 'F' ? "fixed cells" : "variable size");
        reporter.Ratio((name + ": frame at 100,000 / frame at 1,000").c_str(), grid + "/100000",
                       grid + "/1000", 1.2);
        reporter.Ratio((name + ": grid / plain loop at 100,000").c_str(), grid + "/100000", plain + "/100000",
                       2.0);
    }
    reporter.Ratio("ZVScroll fling: frame at 100,000 / frame at 1,000", "BM_ZVScrollFling/100000",
                   "BM_ZVScrollFling/1000", 1.2);
    // The map is empty if the fling did not run. It is ordered by cell count, so 1,000 comes
    // first.
    for (auto& [cells, r] : flings) {
        bool ok =
            r.maxVisible <= r.visibleLimit && r.maxItems <= r.visibleLimit && r.maxChanges <= r.changeLimit;
        std::printf(
            "ZVScroll fling over %lld cells: at most %zu visible, %zu items (limit %zu), %zu changes a frame "
            "(limit %zu) %s\n",
            static_cast<long long>(cells), r.maxVisible, r.maxItems, r.visibleLimit, r.maxChanges,
            r.changeLimit, ok ? "PASS" : "FAIL");
    }
    Engine::Reset();
    return 0;
}
