/*
 * Shows a long list of records through a small pool of cloned cells that are reused as the content
 * scrolls. Adding, removing or clearing records marks a reposition for later, while a scroll event
 * repositions at once. A reposition sorts if asked, applies a pending focus, then walks the
 * records in view and places and binds a clone for each. Record k uses slot k modulo the pool, so
 * a record that stays in view keeps its clone. Lua callbacks run inside the walk and may change
 * the list or clear the clones, so it works on a held list and stops when either of two counters
 * moves.
 */
#include "ui/UIFastGrid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/ScrollRect.h"
#include "ui/ProtectedLuaCall.h"
#include "ui/UIScrollRect.h"

using namespace VornEngine;

namespace {

// More cells than this in the pool means the viewport or the step is not what the scene meant.
constexpr double kMaxPoolCells = 1 << 20;

void LogNoRect(const SceneObject* object) {
    Log::Error(object->name() + " GetCompoinent<RectTransform> is null");
}

// The slot rule (index modulo the pool) for consecutive indexes, with one division per walk.
class SlotWalk {
public:
    explicit SlotWalk(int64_t pool) : pool_(pool) {}
    // The slot of k, which is the index after the previous one; -1 without a pool.
    int64_t Next(int64_t k) {
        if (pool_ <= 0) return -1;
        // Only the first call divides, so each later k must be exactly one higher. With a pool of
        // 6 and a first k of 10, the slots are 4, 5, 0.
        if (slot_ < 0)
            slot_ = k % pool_;
        else if (++slot_ == pool_)
            slot_ = 0;
        return slot_;
    }

private:
    int64_t pool_;
    int64_t slot_ = -1;
};

}  // namespace

// ---- Lua functions and records -------------------------------------------------------------

void UIFastGrid::RegisterLuaFunction(LuaFunction init, LuaFunction refresh, LuaFunction reposEnd) {
    LuaInitItem = std::move(init);
    LuaRefresh = std::move(refresh);
    LuaRepositionEnd = std::move(reposEnd);
}

void UIFastGrid::InitDragEvent(LuaFunction startDrag, LuaFunction endDrag) {
    // May be called before Init has looked for the scroll view. If the view found is not a
    // UIScrollRect, both functions are dropped.
    if (!mScrollRect) FindScrollRect();
    auto* scroll = dynamic_cast<UIScrollRect*>(mScrollRect.get());
    if (!scroll) return;
    scroll->LuaOnBeginDrag = std::move(startDrag);
    scroll->LuaOnEndDrag = std::move(endDrag);
}

UIFastGrid::List& UIFastGrid::MutableDatas() {
    // A reposition in progress holds the list it began with: changes go to a copy.
    if (datas.use_count() > 1) datas = std::make_shared<List>(*datas);
    // The version is part of the key in RunningEnds; without it a new order with the same count
    // would still use the old edges.
    ++listVersion_;
    return *datas;
}

// Only asks for a reposition: the flag is taken up by the next Reposition, whoever calls it, so a
// run of AddData calls shares one. The component is enabled because Init and Update switch it off
// at their end.
void UIFastGrid::MarkReposition() {
    mReposition = true;
    SetEnabled(true);
}

void UIFastGrid::AddData(int64_t id, LuaTable table) {
    MutableDatas().push_back(std::make_shared<FastGridItemData>(id, std::move(table)));
    MarkReposition();
}

void UIFastGrid::AddData1(int64_t id, LuaTable table, int32_t weight0, int32_t weight1, float size) {
    auto record = std::make_shared<FastGridItemData>(id, std::move(table));
    record->SetWeight(weight0);
    record->SetWeight1(weight1);
    if (size > 0) record->SetSizeValue(size);
    MutableDatas().push_back(std::move(record));
    MarkReposition();
}

// Takes out the first record with this ID; without a match nothing is copied or marked.
bool UIFastGrid::RemoveData(int64_t id) {
    auto it = std::find_if(datas->begin(), datas->end(), [id](const Record& r) { return r->ID() == id; });
    if (it == datas->end()) return false;
    // Kept as an offset, because MutableDatas may put a copy in place of the list and the iterator
    // would still point into the old one.
    auto at = it - datas->begin();
    List& list = MutableDatas();
    list.erase(list.begin() + at);
    MarkReposition();
    return true;
}

void UIFastGrid::ClearData() {
    if (ScrollRect* scroll = mScrollRect.get()) scroll->StopMovement();
    // A list held by a running reposition must stay whole for its walk, so it is replaced; an
    // unshared one is emptied in place.
    if (datas.use_count() > 1)
        datas = std::make_shared<List>();
    else
        datas->clear();
    ++listVersion_;
    for (auto& slot : GridItems)
        if (FastGridItem* item = slot.get()) item->Data = nullptr;
    // Makes Bind hand every placed record to LuaRefresh again, even where the IDs match.
    RefreshAll = true;
    // Tells a running reposition, through Disturbed, to stop after the current callback.
    ++clearDataCount_;
    MarkReposition();
}

int32_t UIFastGrid::GetDataCount() const {
    return static_cast<int32_t>(datas->size());
}

UIFastGrid::Record UIFastGrid::GetData(int64_t id) const {
    for (const Record& r : *datas)
        if (r->ID() == id) return r;
    return nullptr;
}

UIFastGrid::Record UIFastGrid::GetDataByIndex(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= datas->size()) return nullptr;
    return (*datas)[static_cast<size_t>(index)];
}

UIFastGrid::LuaTable UIFastGrid::GetLuaDataByIndex(int32_t index) const {
    Record r = GetDataByIndex(index);
    return r ? r->LuaDataTable : LuaTable();
}

UIFastGrid::LuaTable UIFastGrid::GetLuaDataByDataID(int64_t id) const {
    Record r = GetData(id);
    return r ? r->LuaDataTable : LuaTable();
}

// This setter and those below change only the record and ask for no reposition; an unknown index
// or ID is ignored. A new weight moves the record at the next sort, and a new size counts only
// with Changeable.
void UIFastGrid::SetDataWeightByIndex(int32_t index, int32_t weight) {
    if (Record r = GetDataByIndex(index)) r->SetWeight(weight);
}
void UIFastGrid::SetDataWeight1ByIndex(int32_t index, int32_t weight) {
    if (Record r = GetDataByIndex(index)) r->SetWeight1(weight);
}
void UIFastGrid::SetDataWeightByID(int64_t id, int32_t weight) {
    if (Record r = GetData(id)) r->SetWeight(weight);
}
void UIFastGrid::SetDataWeight1ByID(int64_t id, int32_t weight) {
    if (Record r = GetData(id)) r->SetWeight1(weight);
}
void UIFastGrid::SetDataSizeValueByIndex(int32_t index, float size) {
    if (Record r = GetDataByIndex(index)) r->SetSizeValue(size);
}
void UIFastGrid::SetDataSizeValueByID(int64_t id, float size) {
    if (Record r = GetData(id)) r->SetSizeValue(size);
}

// Orders by Weight alone, rising with Small2Large and falling otherwise. std::sort is not stable,
// so records of equal weight may change places.
void UIFastGrid::Sort(List& list) const {
    if (Small2Large)
        std::sort(list.begin(), list.end(),
                  [](const Record& a, const Record& b) { return a->Weight() < b->Weight(); });
    else
        std::sort(list.begin(), list.end(),
                  [](const Record& a, const Record& b) { return a->Weight() > b->Weight(); });
}

// Sorts at once but moves no clone; the new order shows with the next placement.
void UIFastGrid::ConstraintSort() {
    Sort(MutableDatas());
}

void UIFastGrid::Reposition() {
    Reposition(true, false);
}

// Unlike the plain Reposition, this one also asks for LuaRepositionEnd when it is done.
void UIFastGrid::PhoneReposition() {
    Reposition(true, true);
}

// Does not reposition at once, whatever is passed: true marks one for later, and false does not
// cancel one already marked.
void UIFastGrid::SetRepositionNow(bool value) {
    if (value) MarkReposition();
}

void UIFastGrid::RefreshItem(int64_t id) {
    // Walks by index and reads each slot anew, because LuaRefresh may call ClearGridItem; the
    // emptied slots then give null and are skipped.
    for (size_t u = 0; u < GridItems.size(); ++u) {
        FastGridItem* item = GridItems[u].get();
        if (!item || !item->Data || item->Data->ID() != id || !item->LuaUITable) continue;
        ProtectedLuaCall(LuaRefresh, item->LuaUITable, item->Data->LuaDataTable);
    }
}

// Runs LuaRefresh again on the records already bound, without placing or rebinding; clones
// inactive in the hierarchy are passed over, which RefreshItem does not do.
void UIFastGrid::RefreshAllItem() {
    for (size_t u = 0; u < GridItems.size(); ++u) {
        FastGridItem* item = GridItems[u].get();
        if (!item || !item->Data || !item->LuaUITable || !item->sceneObject()->activeInHierarchy()) continue;
        ProtectedLuaCall(LuaRefresh, item->LuaUITable, item->Data->LuaDataTable);
    }
}

// Compares the Lua table, not the ID, and measures the clone's place now instead of reading
// IsVisible, which changes only in Show and Hide.
bool UIFastGrid::CheckDataIsShow(const LuaTable& table) const {
    if (!table) return false;
    for (const auto& slot : GridItems) {
        FastGridItem* item = slot.get();
        if (item && item->Data && item->Data->LuaDataTable == table && IsShown(*item)) return true;
    }
    return false;
}

void UIFastGrid::SetNormalizedPosition(float x, float y) {
    if (ScrollRect* scroll = mScrollRect.get()) scroll->SetNormalizedPosition(Vector2{x, y});
}
void UIFastGrid::SetHorizontalNormalizedPosition(float value) {
    if (ScrollRect* scroll = mScrollRect.get()) scroll->SetHorizontalNormalizedPosition(value);
}
void UIFastGrid::SetVerticalNormalizedPosition(float value) {
    if (ScrollRect* scroll = mScrollRect.get()) scroll->SetVerticalNormalizedPosition(value);
}

// Empties the slots but keeps their number, so the next reposition can fill them with new clones.
// The counter lets a running walk see that its clones are gone.
void UIFastGrid::ClearGridItem() {
    ++clearItemsCount_;
    for (auto& slot : GridItems) {
        if (FastGridItem* item = slot.get()) {
            Object::Destroy(item->sceneObject());
            item->LuaUITable = {};
        }
        slot = {};
    }
}

// ---- Lifecycle -----------------------------------------------------------------------------

void UIFastGrid::FindScrollRect() {
    // Starts at the grid's own object and goes up, so the nearest scroll view wins.
    for (SceneObject* o = sceneObject(); o; o = o->parent())
        if (auto* scroll = o->GetComponent<ScrollRect>()) {
            mScrollRect = scroll;
            return;
        }
}

void UIFastGrid::Init(bool fromStart) {
    initDone = true;
    if (!mScrollRect) FindScrollRect();
    ScrollRect* scroll = mScrollRect.get();
    if (!scroll) {
        Log::Error("Can't find the ScrollRect");
        return;
    }
    // Remembered apart from mScrollRect, so that OnDestroy unsubscribes from the very view this
    // subscription was made on.
    subscribedTo_ = scroll;
    scrollSubscription_ = scroll->onValueChanged.Subscribe([this](Vector2) { OnScrollChanged(); });
    // The content's rest position, from which ScrollDistance measures.
    originContentPosX = transform().localPosition.x;
    originContentPosY = transform().localPosition.y;

    if (Changeable) ConstraintCount = 1;
    // With Changeable the smallest possible extent sets the step, so the pool is large enough even
    // when each record in view has that extent.
    float step = Changeable ? MinCellSize : (vertical() ? CellSize.y : CellSize.x);
    step += vertical() ? Spacing.y : Spacing.x;
    if (ViewPortValue <= 0) ViewPortValue = ViewportExtent();
    GridItems.clear();
    maxCount = 0;
    // Written as a negation so that a NaN step is refused too.
    if (!(step > 0)) {
        Log::Error("UIFastGrid: the step along the scroll axis is " + std::to_string(step) +
                   ", not above 0; no items");
    } else if (!std::isfinite(ViewPortValue)) {
        Log::Error("UIFastGrid: ViewPortValue is not finite; no items");
    } else {
        // The extra row covers a view that begins partway through a row. A view of 500 with a step
        // of 110 gives ceil(4.55) + 1 = 6 rows, and with 3 across 18 slots. A view of 0 still gets
        // one row.
        double cells = std::max(1.0, std::ceil(static_cast<double>(ViewPortValue) / step) + 1);
        // Tested in double before the cast, since a tiny step could give a count that does not fit
        // an int32_t.
        if (cells * Across() > kMaxPoolCells) {
            Log::Error("UIFastGrid: " + std::to_string(cells * Across()) +
                       " cells would be in view; no items");
        } else {
            maxCount = static_cast<int32_t>(cells);
            GridItems.resize(static_cast<size_t>(maxCount) * static_cast<size_t>(Across()));
        }
    }

    // False when Reposition itself calls Init: that call goes on to place the cells.
    if (fromStart) Reposition(true, false);
    SetEnabled(false);
}

void UIFastGrid::Start() {
    if (Application::isPlaying()) Init(true);
}

void UIFastGrid::Update() {
    if (!Application::isPlaying() || !initDone) return;
    if (mReposition) {
        // Taken and cleared before the call, so that an end event asked for by a callback during
        // it stays pending for the next one.
        bool end = pendingEnd_;
        pendingEnd_ = false;
        Reposition(true, end);
    }
    SetEnabled(false);
}

void UIFastGrid::OnDestroy() {
    LuaInitItem = {};
    LuaRefresh = {};
    LuaRepositionEnd = {};
    LuaOnValueChanged = {};
    LuaHideData = {};
    LuaShowData = {};
    // Records may still be held outside the grid, for example from GetData, so each one's Lua
    // table is released here and not left to the record's end.
    for (const Record& r : *datas) r->LuaDataTable = {};
    datas = std::make_shared<List>();
    ++listVersion_;
    ClearGridItem();
    if (ScrollRect* scroll = subscribedTo_.get()) scroll->onValueChanged.Unsubscribe(scrollSubscription_);
    subscribedTo_ = {};
}

void UIFastGrid::OnScrollChanged() {
    if (!initDone) return;
    // Scrolling does not change the order, so no sort is asked for; Reposition still sorts if a
    // change is marked.
    Reposition(false, false);
    ProtectedLuaCall(LuaOnValueChanged);
}

// ---- Geometry ------------------------------------------------------------------------------

float UIFastGrid::ScrollDistance() const {
    // The distance grows towards the end of the list: a vertical content moves up and a horizontal
    // one moves left. With a rest position of 0, a y of 240 or an x of -240 both give 240.
    const Vector3& local = transform().localPosition;
    return vertical() ? local.y - originContentPosY : originContentPosX - local.x;
}

float UIFastGrid::ViewportExtent() const {
    ScrollRect* scroll = mScrollRect.get();
    RectTransform* view = scroll ? scroll->viewRect() : nullptr;
    if (!view) return 0;
    Rect r = view->rect();
    return vertical() ? r.height : r.width;
}

// No record counts as smaller than MinCellSize, on which the pool size in Init relies.
float UIFastGrid::Extent(const List& list, int64_t k) const {
    if (k < 0 || static_cast<size_t>(k) >= list.size()) return MinCellSize;
    return std::max(list[static_cast<size_t>(k)]->SizeValue(), MinCellSize);
}

void UIFastGrid::UpdateContentSize(const List& list) {
    RectTransform* content = RectTransform::Of(sceneObject());
    if (!content) return;
    float offset = vertical() ? Offset.y : Offset.x;
    float spacing = vertical() ? Spacing.y : Spacing.x;
    float size;
    if (!Changeable) {
        float step = (vertical() ? CellSize.y : CellSize.x) + spacing;
        // Rounds up so that a part-filled last row counts: 10 records with 3 across give 12 / 3 =
        // 4 rows.
        size_t rows = (list.size() + static_cast<size_t>(Across()) - 1) / static_cast<size_t>(Across());
        size = offset + step * static_cast<float>(rows);
    } else {
        float sum = 0;
        for (size_t k = 0; k < list.size(); ++k) sum += Extent(list, static_cast<int64_t>(k));
        size = offset + sum + spacing * static_cast<float>(list.size());
    }
    content->SetSizeWithCurrentAnchors(
        vertical() ? RectTransform::Axis::Vertical : RectTransform::Axis::Horizontal, size);
}

// Gives the far edge of each record along the scroll axis, spacing not included. With an offset of
// 10, a spacing of 5 and extents of 50 and 80, the edges are 60 and 145. The edges never fall
// while the spacing is not negative, which the binary search in PlaceVariable needs. They are
// rebuilt only when the key or the count changes, so plain scrolling reuses them.
const std::vector<float>& UIFastGrid::RunningEnds(const List& list) {
    EndsKey key{listVersion_,
                FastGridItemData::sizeChanges(),
                vertical() ? Offset.y : Offset.x,
                vertical() ? Spacing.y : Spacing.x,
                MinCellSize,
                vertical()};
    if (key == endsKey_ && ends_.size() == list.size()) return ends_;
    endsKey_ = key;
    ends_.resize(list.size());
    // Added up in the order the placement walks, so that each sum is the edge it would reach.
    float e = key.offset;
    for (size_t k = 0; k < list.size(); ++k) {
        e += Extent(list, static_cast<int64_t>(k));
        ends_[k] = e;
        e += key.spacing;
    }
    return ends_;
}

// ---- Reposition ----------------------------------------------------------------------------

void UIFastGrid::Reposition(bool sort, bool sendEndEvent) {
    if (repositioning_) {
        // Asked for by a callback of this reposition: it runs next, on the list as changed.
        if (sendEndEvent) pendingEnd_ = true;
        MarkReposition();
        return;
    }
    if (!initDone) Init(false);
    if (!mScrollRect) {
        Log::Error("Can't find the ScrollRect");
        return;
    }
    // A marked change is served by this call, even one that came from scrolling, and it needs the
    // sort because records may have been added at the end.
    if (mReposition) {
        mReposition = false;
        sort = true;
    }
    repositioning_ = true;
    // Resets the flag on every way out, the early returns included; left set, it would turn each
    // later call into a mere mark.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{repositioning_};
    // Disturbed compares against these, so they must be read before the first callback can run.
    startClearData_ = clearDataCount_;
    startClearItems_ = clearItemsCount_;

    // Runs only when the count has changed. All clones are switched off and Place turns on those
    // it uses, so that none is left showing past the end of a shorter list.
    if (static_cast<int64_t>(datas->size()) != dataCount) {
        dataCount = static_cast<int32_t>(datas->size());
        UpdateContentSize(*datas);
        for (auto& slot : GridItems)
            if (FastGridItem* item = slot.get(); item && item->sceneObject()->activeSelf())
                item->sceneObject()->SetActive(false);
    }
    // Leaves before Focus, so a FocusID set on an empty list waits until there are records.
    if (datas->empty()) return;
    if (sort) Sort(MutableDatas());

    // Holding the pointer raises the use count, so a change made by a callback goes to a copy and
    // the reference stays valid. It is taken after the sort, which would otherwise have to copy
    // the list each time.
    std::shared_ptr<const List> held = datas;  // the list this reposition works on
    const List& list = *held;
    // Must come before the distance is read, because it moves the content.
    Focus(list);

    float distance = ScrollDistance();
    if (!GridItems.empty()) {
        bool completed = true;
        bool intact = Changeable ? PlaceVariable(list, distance, completed) : PlaceFixed(list, distance);
        // The view lies past the last record: RefreshAll stays set for a later placement and no
        // end event is sent.
        if (!completed) return;
        if (intact && !Changeable && vertical()) ShowTest();
    }

    // A ClearData by a callback asked for its own full refresh at the next reposition.
    if (clearDataCount_ == startClearData_) RefreshAll = false;
    if (sendEndEvent) ProtectedLuaCall(LuaRepositionEnd);
}

void UIFastGrid::Focus(const List& list) {
    if (FocusID == 0) return;
    int64_t id = FocusID;
    // A focus is used once; left set, it would pull the view back at each reposition.
    FocusID = 0;
    float spacing = vertical() ? Spacing.y : Spacing.x;
    double d, length;
    if (!Changeable) {
        size_t i = 0;
        for (size_t k = 0; k < list.size(); ++k)
            if (list[k]->ID() == id) {
                i = k;
                break;
            }
        double step = (vertical() ? CellSize.y : CellSize.x) + spacing;
        size_t across = static_cast<size_t>(Across());
        size_t rows = (list.size() + across - 1) / across;
        // Index 4 with 3 across is in row 1, so d is 110 at a step of 110. Ten records make 4
        // rows, and a view of 300 leaves 440 - 300 = 140 to scroll, so t is about 0.79 and the
        // vertical position about 0.21.
        d = step * static_cast<double>(i / across);
        length = step * static_cast<double>(rows) - ViewportExtent();
    } else {
        double sum = 0;
        for (size_t k = 0; k < list.size() && list[k]->ID() != id; ++k)
            sum += Extent(list, static_cast<int64_t>(k)) + spacing;
        d = sum;
        RectTransform* content = RectTransform::Of(sceneObject());
        Rect r = content ? content->rect() : Rect{};
        length = (vertical() ? r.height : r.width) - ViewportExtent();
    }
    // Nothing to scroll: the list stays at its start.
    double t = length > 0 && std::isfinite(d / length) ? std::clamp(d / length, 0.0, 1.0) : 0.0;
    if (vertical())
        SetVerticalNormalizedPosition(static_cast<float>(1 - t));
    else
        SetHorizontalNormalizedPosition(static_cast<float>(t));
}

// True once a callback has called ClearData or ClearGridItem since this reposition began. Clones
// may then be destroyed, so callers must ask after each callback and before touching an item
// again.
bool UIFastGrid::Disturbed() const {
    return clearDataCount_ != startClearData_ || clearItemsCount_ != startClearItems_;
}

bool UIFastGrid::PlaceFixed(const List& list, float distance) {
    float stepX = CellSize.x + Spacing.x, stepY = CellSize.y + Spacing.y;
    float step = vertical() ? stepY : stepX;
    float offset = vertical() ? Offset.y : Offset.x;
    // The first row in view: a distance of 240 less an offset of 10, over a step of 110, gives row
    // 2, which with 3 across begins at index 6. With 18 slots the walk covers 6 to 23; one row
    // further on, index 24 takes slot 6, just left by index 6.
    double first = std::floor((static_cast<double>(distance) - offset) / step);
    int64_t count = static_cast<int64_t>(list.size());
    if (!(step > 0) || !std::isfinite(first)) return true;
    // Rows wholly before the list's start or after its end give no clone either way.
    first = std::clamp(first, -static_cast<double>(maxCount) - 1, static_cast<double>(count));
    // The clamp also keeps this cast in range, since a far distance over a tiny step could exceed
    // an int64_t.
    int64_t a = static_cast<int64_t>(first);
    int64_t across = Across();
    SlotWalk slots(static_cast<int64_t>(maxCount) * across);
    for (int64_t r = 0; r < maxCount; ++r) {
        for (int64_t c = 0; c < across; ++c) {
            int64_t k = (a + r) * across + c;
            if (k >= count) break;
            // Pulling the content back past its start gives negative rows; their places are passed
            // over.
            if (k < 0) continue;
            float x, y;
            if (vertical()) {
                x = Offset.x + stepX * static_cast<float>(c);
                y = -Offset.y - stepY * static_cast<float>(a + r);
            } else {
                x = Offset.x + stepX * static_cast<float>(a + r);
                y = -Offset.y - stepY * static_cast<float>(c);
            }
            // Next sees an unbroken run of indexes, because those left out lie before the first
            // record or after the last.
            if (!Place(list, k, slots.Next(k), x, y)) return false;
        }
    }
    return true;
}

bool UIFastGrid::PlaceVariable(const List& list, float distance, bool& completed) {
    const std::vector<float>& ends = RunningEnds(list);
    // Finds the first record whose far edge is beyond the distance. With edges 60 and 145, a
    // distance of 60 gives record 1, as record 0 has just left the view.
    size_t first = static_cast<size_t>(std::upper_bound(ends.begin(), ends.end(), distance) - ends.begin());
    if (first >= list.size()) {
        completed = false;
        return true;
    }
    float spacing = vertical() ? Spacing.y : Spacing.x;
    // Back from the far edge to the near one: 145 - 80 = 65. The offset along the axis is already
    // in it, so only the other axis adds its own below.
    float e = ends[first] - Extent(list, static_cast<int64_t>(first));
    int64_t count = static_cast<int64_t>(list.size());
    int64_t k = static_cast<int64_t>(first);
    SlotWalk slots(static_cast<int64_t>(maxCount) * Across());
    for (int64_t j = 0; j < maxCount && k < count; ++j, ++k) {
        int64_t slot = slots.Next(k);
        bool intact = vertical() ? Place(list, k, slot, Offset.x, -e) : Place(list, k, slot, e, -Offset.y);
        if (!intact) return false;
        e += Extent(list, k) + spacing;
    }
    return true;
}

// False means only that a callback disturbed the walk and it must stop. A slot out of range or a
// clone that could not be made gives true, and the walk goes on to the next record.
bool UIFastGrid::Place(const List& list, int64_t k, int64_t slotIndex, float x, float y) {
    if (k < 0 || slotIndex < 0 || static_cast<size_t>(slotIndex) >= GridItems.size()) return true;
    auto slot = static_cast<size_t>(slotIndex);
    FastGridItem* item = GridItems[slot].get();
    if (!item) {
        item = CreateClone(slot);
        // LuaInitItem has just run, so this comes before the first use of item.
        if (Disturbed()) return false;
        if (!item || item->IsDestroyed()) return true;
    }
    SceneObject* object = item->sceneObject();
    if (!object->activeSelf()) object->SetActive(true);
    object->transform().localPosition = {x, y, 0};
    Bind(*item, list[static_cast<size_t>(k)]);
    return !Disturbed();
}

FastGridItem* UIFastGrid::CreateClone(size_t slot) {
    SceneObject* prefab = OriginalPrefab.get();
    if (!prefab) {
        Log::Error("no prefab!");
        return nullptr;
    }
    initFlag = true;
    SceneObject* clone = SceneObject::Clone(prefab, sceneObject(), Vector3{}, Quaternion::identity());
    if (!clone) return nullptr;
    clone->SetActive(true);
    clone->SetName(prefab->name());
    RectTransform* rect = RectTransform::Of(clone);
    // The pivot goes to the top left corner, so that the position set in Place is where the cell
    // begins.
    if (rect)
        rect->SetPivot({0, 1});
    else
        LogNoRect(clone);
    clone->SetSiblingIndex(0);
    auto* item = clone->AddComponent<FastGridItem>();
    item->Index = static_cast<int32_t>(slot);
    // Stored before LuaInitItem runs, so that a ClearGridItem called in it reaches this clone as
    // well.
    GridItems[slot] = item;
    ProtectedLuaCall(LuaInitItem, item);
    // The callback may have destroyed the clone, and its rect is looked up again for the same
    // reason. With Changeable the grid leaves the clone's size alone.
    if (!Changeable && !item->IsDestroyed()) {
        if (RectTransform* r = RectTransform::Of(clone)) {
            r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, CellSize.x);
            r->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, CellSize.y);
        } else {
            LogNoRect(clone);
        }
    }
    return item;
}

void UIFastGrid::Bind(FastGridItem& item, const Record& record) {
    bool again = RefreshAll || AlwaysRefresh;
    // The same record needs no look at either ID.
    if (!again && item.Data == record) return;
    if (!LuaRefresh) return;
    // Another record object with the same ID counts as already bound, unless a full refresh is on.
    if (!again && item.ID() == record->ID()) return;
    if (item.ID() != record->ID() && item.Data) {
        // A copy of the pointer keeps the record alive while LuaHideData runs, even if that
        // callback takes it off the clone.
        Record previous = item.Data;
        Hide(previous);
        if (Disturbed()) return;
    }
    // Set before the refresh, so that a callback which looks up the shown data finds the new
    // record.
    item.Data = record;
    if (item.LuaUITable) ProtectedLuaCall(LuaRefresh, item.LuaUITable, record->LuaDataTable);
}

void UIFastGrid::Hide(const Record& record) {
    if (!record->IsVisible) return;
    // Changed before the callback, so that a nested call returns early and LuaHideData hears of
    // each change once; Show does the same.
    record->IsVisible = false;
    ProtectedLuaCall(LuaHideData, record->LuaDataTable);
}

void UIFastGrid::Show(const Record& record) {
    if (record->IsVisible) return;
    record->IsVisible = true;
    ProtectedLuaCall(LuaShowData, record->LuaDataTable);
}

bool UIFastGrid::IsShown(const FastGridItem& item) const {
    // The cell's top edge relative to the content's parent, falling downwards. In a view of 500
    // with all offsets 0, a cell at -550 with the content at 100 gives -450 and is shown, while a
    // cell at -50 gives 50 and lies above.
    float p = item.sceneObject()->transform().localPosition.y + sceneObject()->transform().localPosition.y;
    if (ViewPortValue + p - Offset.y - refreshBottomOffSetY <= 0) return false;  // below the view
    if (p - refreshTopOffSetY - Offset.y > 0) return false;                      // above the view
    return true;
}

// Tells Lua only about records whose state has changed since the last test, and returns false as
// soon as a callback disturbs the clones.
bool UIFastGrid::ShowTest() {
    for (size_t u = 0; u < GridItems.size(); ++u) {
        FastGridItem* item = GridItems[u].get();
        if (!item || !item->Data) continue;
        bool shown = IsShown(*item);
        if (shown == item->Data->IsVisible) continue;
        Record record = item->Data;  // a callback may take it off the clone
        if (shown)
            Show(record);
        else
            Hide(record);
        if (Disturbed()) return false;
    }
    return true;
}
