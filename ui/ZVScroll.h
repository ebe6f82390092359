#pragma once
// A recycling grid that drags itself: `max_count` cells of `cellSize` laid out from one of four
// start corners and scrolled along one axis by its own drag handling and inertia, with a pooled
// item (ReuseItem) for each cell in view. Lua creates an item's object when asked (OnGenItem),
// hands it back with AddItem and fills it when told that the item shows another index
// (OnChangeItem). Content changes are queued, one entry per item, and handed to Lua at most
// max_count_update + 1 per frame in the order they were queued; an entry whose item went to
// the pool is dropped without a call but counts toward the frame's budget. Lua may veto each
// phase of a drag.
//
// Lua callbacks run inside the handlers and are protected: an error is logged and the grid goes
// on; a veto that raises counts as no answer. Items are never destroyed; their objects belong to
// Lua and are only moved, activated and deactivated. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/PointerHandlers.h"
#include "engine/Vector.h"
#include "engine/lua/LuaRef.h"
#include "ui/ReuseItem.h"

namespace VornEngine {
class RectTransform;
}

class ZVScroll : public VornEngine::Component,
                 public VornEngine::BeginDragHandler,
                 public VornEngine::DragHandler,
                 public VornEngine::EndDragHandler {
public:
    enum class Start_Corner : int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    using Item = std::shared_ptr<ReuseItem>;
    using LuaFunction = VornEngine::Lua::LuaFunction;

    VornEngine::Vector4 padding;  // x left, y right, z top, w bottom
    VornEngine::Vector2 cellSize;
    VornEngine::Vector2 spacing;
    VornEngine::Handle<VornEngine::RectTransform> constent;
    VornEngine::Handle<VornEngine::RectTransform> mask;
    float deceleration = 0.135f;
    float inertia = 100;
    int32_t max_count = 0;
    int32_t max_count_update = 1;
    bool horizontal = false;
    bool no_add_task = false;
    Start_Corner start_position = Start_Corner::UpperLeft;
    LuaFunction OnGenItem;                                // (item)
    LuaFunction OnChangeItem;                             // (item)
    LuaFunction OnIdle;                                   // (item)
    LuaFunction OnUseBeginDrag, OnUseDrag, OnUseEndDrag;  // (pointer event) -> bool

    void AddItem(const Item& item, VornEngine::SceneObject* o, const std::string& uiid);
    void ChangePage(int32_t count, bool pos_init);
    // `index` is 1-based.
    void RemoveItem(int32_t index);
    Item ChangeItem(int32_t index) const;

    void OnBeginDrag(VornEngine::PointerEventData& data) override;
    void OnDrag(VornEngine::PointerEventData& data) override;
    void OnEndDrag(VornEngine::PointerEventData& data) override;

    // Read-only views for scripts and tests.
    float currentDelta() const { return delta; }
    size_t poolSize() const { return itemPool.size(); }
    size_t visibleCount() const { return itemDic.size(); }
    size_t queuedCount() const { return taskDic.size(); }

protected:
    void Start() override;
    void Update() override;

private:
    bool Ready(bool log) const;
    bool Layout();
    void Scroll();
    void CheckItems(bool isChangePage, bool notChangeItem);
    void ToPool(const Item& item);
    void Queue(const Item& item);
    void Place(const ReuseItem& item) const;
    void Drain();
    bool Veto(const LuaFunction& veto, VornEngine::PointerEventData& data, bool& flag);
    bool rightCorner() const;
    bool lowerCorner() const;
    float& Along(VornEngine::Vector3& v) const { return horizontal ? v.x : v.y; }

    VornEngine::Handle<VornEngine::RectTransform> rect;
    float delta = 0;
    int32_t min_index = 0, max_index = 0;
    float windowWidth = 0, windowHeight = 0;
    int32_t colNum = 0, rowNum = 0;
    VornEngine::Vector3 lastPos, nextPos;
    std::vector<Item> itemPool;
    std::map<int32_t, Item> itemDic;
    bool isBeginDrag = true, isDrag = true, isEndDrag = true;
    // The change queue in the order of queuing, one entry per genIndex.
    std::vector<std::pair<int32_t, Item>> taskDic;
    bool laidOut_ = false;
};
