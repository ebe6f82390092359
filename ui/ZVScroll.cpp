/*
 * Shows a long list of numbered cells through a small set of reused items, scrolled along one
 * axis. Layout sizes the content from max_count and ends in Scroll, which drag steps and the glide
 * in Update also call. Scroll moves and limits the content, then calls CheckItems when the range
 * of visible lines changes. CheckItems moves items between itemDic, keyed by cell index, and
 * itemPool, where an item's index is -1. Lua callbacks create and fill the items and may call back
 * in, so lists are copied or looked up again around them.
 */
#include "ui/ZVScroll.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "ui/ProtectedLuaCall.h"

using namespace VornEngine;

namespace {

Vector2 CornerVector(ZVScroll::Start_Corner corner) {
    switch (corner) {
        case ZVScroll::Start_Corner::UpperRight:
            return {1, 1};
        case ZVScroll::Start_Corner::LowerLeft:
            return {0, 0};
        case ZVScroll::Start_Corner::LowerRight:
            return {1, 0};
        default:
            return {0, 1};
    }
}

bool ValidCorner(ZVScroll::Start_Corner corner) {
    auto v = static_cast<int32_t>(corner);
    return v >= 0 && v <= 3;
}

// A cell count or index from a float expression; clamped so that the int arithmetic after it
// cannot overflow, and 0 for NaN.
int32_t ToCells(double value) {
    if (!(value > 0)) return 0;
    return static_cast<int32_t>(
        std::min(value, static_cast<double>(std::numeric_limits<int32_t>::max() / 4)));
}

// Cells across the cross axis: ⌊(window − paddings − cell) / step⌋ + 1, at least 1.
int32_t Across(float window, float padA, float padB, float cell, float step) {
    // One cell is taken off first because the last cell needs no spacing after it. Window 500,
    // paddings 10 and 10, cell 100, step 110: 380 / 110 floors to 3, so 4 cells fit.
    double f = std::floor((static_cast<double>(window) - padA - padB - cell) / step);
    return f >= 1 ? ToCells(f + 1) : 1;  // NaN too
}

}  // namespace

bool ZVScroll::rightCorner() const {
    return start_position == Start_Corner::UpperRight || start_position == Start_Corner::LowerRight;
}

bool ZVScroll::lowerCorner() const {
    return start_position == Start_Corner::LowerLeft || start_position == Start_Corner::LowerRight;
}

bool ZVScroll::Ready(bool log) const {
    if (constent && mask) return true;
    if (log) Log::Error(sceneObject()->name() + ": ZVScroll needs its constent and mask");
    return false;
}

void ZVScroll::Start() {
    rect = RectTransform::Of(sceneObject());
    if (!Ready(true)) return;
    Vector2 corner = CornerVector(start_position);
    // Anchors and pivots share the start corner, which suits Scroll: it takes local position 0 as
    // the start of the list.
    constent->SetAnchorMin(corner);
    constent->SetAnchorMax(corner);
    constent->SetPivot(corner);
    mask->SetPivot(corner);
    Layout();
}

bool ZVScroll::Layout() {
    if (!rect) rect = RectTransform::Of(sceneObject());
    RectTransform* window = rect.get();
    RectTransform* content = constent.get();
    if (!window || !content) return laidOut_ = false;
    Rect r = window->rect();
    windowWidth = r.width;
    windowHeight = r.height;
    float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
    // Both steps are used as divisors, so zero and negative values stop here, and NaN too, since
    // it fails the comparison.
    if (!(stepX > 0) || !(stepY > 0)) {
        Log::Error(sceneObject()->name() + ": ZVScroll cell plus spacing must be above 0; nothing laid out");
        return laidOut_ = false;
    }
    double count = std::max(max_count, 0);
    if (horizontal) {
        int32_t rows = Across(windowHeight, padding.z, padding.w, cellSize.y, stepY);
        double columns = std::ceil(count / rows);
        content->SetSizeWithCurrentAnchors(
            RectTransform::Axis::Horizontal,
            static_cast<float>(padding.x + padding.y + stepX * columns - spacing.x));
        content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, windowHeight);
        rowNum = rows;
    } else {
        int32_t columns = Across(windowWidth, padding.x, padding.y, cellSize.x, stepX);
        // Ten cells in 4 columns need 3 rows. With step 110, spacing 10 and paddings 10 and 10 the
        // height is 20 + 330 - 10 = 340; the subtraction drops the gap after the last row.
        double rows = std::ceil(count / columns);
        content->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, windowWidth);
        content->SetSizeWithCurrentAnchors(
            RectTransform::Axis::Vertical,
            static_cast<float>(padding.z + padding.w + stepY * rows - spacing.y));
        colNum = columns;
    }
    laidOut_ = true;
    Scroll();
    return true;
}

void ZVScroll::Scroll() {
    RectTransform* content = constent.get();
    if (!laidOut_ || !content) return;
    Vector3& local = content->transform().localPosition;
    // Adds the travel since the last call. When nextPos equals lastPos, as in a layout between
    // drags, the position is only checked against its limits.
    float p = Along(local) + (Along(nextPos) - Along(lastPos));
    Rect cr = content->rect();
    float S = horizontal ? cr.width : cr.height;
    float W = horizontal ? windowWidth : windowHeight;
    // Right and upper corners scroll towards positive positions, left and lower ones negative.
    bool positive = horizontal ? rightCorner() : !lowerCorner();
    bool beyondStart, outOfRange;
    float farLimit;
    if (!ValidCorner(start_position)) {
        beyondStart = outOfRange = true;
        farLimit = 0;
    } else if (positive) {
        beyondStart = p < 0;
        outOfRange = beyondStart || p > S - W;
        farLimit = S - W;
    } else {
        beyondStart = p > 0;
        outOfRange = beyondStart || p < -(S - W);
        farLimit = -(S - W);
    }
    // With content 900 and window 500, an upper corner allows 0 to 400 and a lower one -400 to 0,
    // so 430 becomes 400. Content that fits the window stays at 0. Reaching a limit also ends the
    // glide.
    if (S <= W || outOfRange) {
        delta = 0;
        p = S <= W || beyondStart ? 0 : farLimit;
    }
    Along(local) = p;
    // Caught up even when the move was cut short, so dragging back from a limit moves the content
    // at once.
    Along(lastPos) = Along(nextPos);

    // The near padding of the start corner lies before the first cell.
    float nearPad =
        horizontal ? (rightCorner() ? padding.y : padding.x) : (lowerCorner() ? padding.w : padding.z);
    float step = horizontal ? cellSize.x + spacing.x : cellSize.y + spacing.y;
    double d = std::abs(static_cast<double>(p));
    int32_t first = ToCells(std::floor(std::max(d - nearPad, 0.0) / step));
    int32_t last = ToCells(std::ceil((d + W) / step));
    if (first != min_index || last != max_index) {
        min_index = first;
        max_index = last;
        CheckItems(false, false);
    }
}

// Fits the shown items to the current line range. isChangePage also processes items already at
// their index, for when the same indices stand for new data; notChangeItem places items without
// asking Lua to refill them.
void ZVScroll::CheckItems(bool isChangePage, bool notChangeItem) {
    int64_t n = horizontal ? rowNum : colNum;
    int64_t a = std::max<int64_t>(n * min_index, 0);
    int64_t b = std::min<int64_t>(int64_t{max_count} - 1, n * max_index - 1);
    // Collected first and pooled after the loop, because ToPool calls Lua, which may change
    // itemDic during the walk.
    std::vector<Item> leaving;
    for (auto it = itemDic.begin(); it != itemDic.end();) {
        if (it->second->index < a || it->second->index > b) {
            leaving.push_back(it->second);
            it = itemDic.erase(it);
        } else {
            ++it;
        }
    }
    for (const Item& item : leaving) ToPool(item);

    for (int64_t k64 = a; k64 <= b; ++k64) {
        auto k = static_cast<int32_t>(k64);
        auto found = itemDic.find(k);
        Item item;
        if (found != itemDic.end()) {
            item = found->second;
        } else if (!itemPool.empty()) {
            item = itemPool.back();
            itemPool.pop_back();
            itemDic[k] = item;
        } else {
            // genIndex keeps the index the item was made for, while index follows the cell it now
            // shows. The object arrives through AddItem, which may come during OnGenItem or later;
            // until then there is nothing to place.
            item = std::make_shared<ReuseItem>();
            item->genIndex = item->index = k;
            itemDic[k] = item;
            ProtectedLuaCall(OnGenItem, item);
            // The callback may have moved the items on (a ChangePage of its own).
            found = itemDic.find(k);
            if (found == itemDic.end() || found->second != item) continue;
        }
        if (item->index == k && !isChangePage) continue;
        item->index = k;
        if (!item->o) continue;
        if (!notChangeItem) Queue(item);
        Place(*item);
    }
}

// The caller has already taken the item out of itemDic. Index -1 is set before OnIdle runs, and it
// makes Drain skip any change still queued for the item.
void ZVScroll::ToPool(const Item& item) {
    if (SceneObject* o = item->o.get()) o->SetActive(false);
    item->index = -1;
    itemPool.push_back(item);
    ProtectedLuaCall(OnIdle, item);
}

void ZVScroll::Queue(const Item& item) {
    if (no_add_task) {
        ProtectedLuaCall(OnChangeItem, item);
        return;
    }
    // One entry per item is enough, since the callback gets the item itself: moved from cell 3 to
    // 8 and then 13 before its turn, it is filled once, for 13.
    for (auto& entry : taskDic)
        if (entry.first == item->genIndex) return;
    taskDic.emplace_back(item->genIndex, item);
}

void ZVScroll::Place(const ReuseItem& item) const {
    SceneObject* o = item.o.get();
    int32_t n = horizontal ? rowNum : colNum;
    if (!o || n <= 0 || item.index < 0) return;
    // With 4 columns, index 9 is row 2, column 1. From the upper left with paddings 10, cell 100
    // and step 110, its centre is x = 10 + 110 + 50 = 170, y = -10 - 220 - 50 = -280.
    int32_t along = item.index / n, across = item.index % n;
    int32_t c = horizontal ? along : across;
    int32_t r = horizontal ? across : along;
    float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
    float x = rightCorner() ? -padding.y - stepX * static_cast<float>(c) - cellSize.x / 2
                            : padding.x + stepX * static_cast<float>(c) + cellSize.x / 2;
    float y = lowerCorner() ? padding.w + stepY * static_cast<float>(r) + cellSize.y / 2
                            : -padding.z - stepY * static_cast<float>(r) - cellSize.y / 2;
    o->transform().localPosition = {x, y, 0};
    o->SetActive(true);
}

void ZVScroll::AddItem(const Item& item, SceneObject* o, const std::string& uiid) {
    if (!item) return;
    item->o = o;
    item->uiid = uiid;
    if (item->index == -1) {
        // Pooled: it waits, hidden, until the pool hands it out again.
        if (o) o->SetActive(false);
        return;
    }
    // The item moved to another cell while its object was on the way, so it needs a change
    // callback for the new index.
    if (item->index != item->genIndex) Queue(item);
    Place(*item);
}

void ZVScroll::ChangePage(int32_t count, bool pos_init) {
    if (!Ready(true)) return;
    if (pos_init) {
        Along(constent->transform().localPosition) = 0;
        delta = 0;
    }
    max_count = count;
    if (!Layout()) return;
    // Layout refreshes only when the line range changed, so this pass queues the items that stayed
    // at their index as well.
    CheckItems(true, false);
}

// Takes a 1-based index and acts only on a shown cell. Objects move down one item each while the
// items keep their keys: with cells 0 to 5 shown, RemoveItem(3) gives cell 2 the object of 3, 3
// that of 4 and 4 that of 5. The removed object, saved before the loop overwrites it, goes to item
// 5, which is pooled.
void ZVScroll::RemoveItem(int32_t index) {
    int64_t k = int64_t{index} - 1;
    if (k < 0 || !itemDic.count(static_cast<int32_t>(k))) return;
    Item removed = itemDic[static_cast<int32_t>(k)];
    Handle<SceneObject> keptObject = removed->o;
    std::string keptId = removed->uiid;
    int32_t last = itemDic.rbegin()->first;
    for (int32_t j = static_cast<int32_t>(k); j < last; ++j) {
        auto to = itemDic.find(j), from = itemDic.find(j + 1);
        if (to == itemDic.end() || from == itemDic.end()) continue;
        to->second->o = from->second->o;
        to->second->uiid = from->second->uiid;
    }
    Item tail = itemDic[last];
    tail->o = keptObject;
    tail->uiid = keptId;
    max_count -= 1;
    itemDic.erase(last);
    ToPool(tail);
    CheckItems(true, true);
}

// Looks up a shown item by its 0-based index, unlike RemoveItem; the result is null when that cell
// is not shown.
ZVScroll::Item ZVScroll::ChangeItem(int32_t index) const {
    auto it = itemDic.find(index);
    return it == itemDic.end() ? nullptr : it->second;
}

void ZVScroll::Update() {
    if (std::abs(delta) > 1) {
        // Decays per frame: with deceleration 0.5, a delta of 20 moves by 10, 5, 2.5, 1.25 and
        // 0.625, then stops.
        delta *= 1 - deceleration;
        Along(nextPos) += delta * Time::deltaTime() * inertia;
        Scroll();
    }
    Drain();
}

void ZVScroll::Drain() {
    // max_count_update 0 still handles one entry per frame, and a negative value handles none. The
    // 64-bit sum cannot overflow.
    int64_t budget = int64_t{max_count_update} + 1;
    if (budget <= 0 || taskDic.empty()) return;
    // The entries due this frame, as they stand now: callbacks may queue more for later frames.
    size_t due = static_cast<size_t>(std::min<int64_t>(budget, static_cast<int64_t>(taskDic.size())));
    std::vector<std::pair<int32_t, Item>> snapshot(taskDic.begin(),
                                                   taskDic.begin() + static_cast<std::ptrdiff_t>(due));
    for (auto& [key, item] : snapshot) {
        auto it = std::find_if(taskDic.begin(), taskDic.end(),
                               [&](auto& e) { return e.first == key && e.second == item; });
        if (it == taskDic.end()) continue;
        // Erased before the callback, so that a change the callback queues for the same item is
        // not dropped as a duplicate.
        taskDic.erase(it);
        if (item->index != -1) ProtectedLuaCall(OnChangeItem, item);
    }
}

// Stores the callback's answer in flag, where true allows the step. Without a callback, or when
// the call gives no answer, the flag keeps its earlier value.
bool ZVScroll::Veto(const LuaFunction& veto, PointerEventData& data, bool& flag) {
    if (veto) {
        if (auto answer = ProtectedLuaInvoke<bool>(veto, PointerEventData::Share(data))) flag = *answer;
    }
    return flag;
}

void ZVScroll::OnBeginDrag(PointerEventData& data) {
    if (!Veto(OnUseBeginDrag, data, isBeginDrag)) return;
    lastPos = {data.position.x, data.position.y, 0};
    // The first drag step measures from here, and so does a layout before it.
    nextPos = lastPos;
    delta = 0;
}

void ZVScroll::OnDrag(PointerEventData& data) {
    // Asked before the test so that isDrag is updated even when the drag's beginning was refused.
    bool drag = Veto(OnUseDrag, data, isDrag);
    if (!isBeginDrag || !drag) return;
    nextPos = {data.position.x, data.position.y, 0};
    Scroll();
}

void ZVScroll::OnEndDrag(PointerEventData& data) {
    bool end = Veto(OnUseEndDrag, data, isEndDrag);
    if (!isBeginDrag || !isDrag || !end) return;
    // The pointer's last step becomes the starting speed of the glide in Update.
    delta = horizontal ? data.delta.x : data.delta.y;
    isBeginDrag = isDrag = isEndDrag = true;
}
