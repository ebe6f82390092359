#pragma once
// A recycling grid on a scroll view's content: shows a long, sorted list of Lua records with
// only as many clones of an item template as can be on screen at once. Records are sorted by
// weight; the scroll position decides which records are in view; each goes to the clone of its
// slot (its index modulo the pool size), and Lua fills the clone from the record. Both scroll
// axes, fixed cells several across, and a variable-size single-line mode.
//
// The component is disabled between repositions: a data change marks a reposition pending and
// enables it, and its next Update runs one reposition however many changes came before, then
// disables it again. A change of the scroll position repositions at once (without sorting).
//
// Lua callbacks run inside the grid's operations and are protected: an error is logged and the
// grid goes on. A reposition works on the record list as it was when it began: records added,
// removed or cleared by a callback take effect at the next reposition; after a callback clears
// the records or the clones, the current reposition touches no clone. A reposition asked for
// during a reposition is marked pending. The grid owns its clones and every Lua reference held
// in its fields, records and clones, and releases them all when it is destroyed.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/LayoutGroup.h"
#include "engine/Object.h"
#include "engine/Vector.h"
#include "engine/lua/LuaRef.h"
#include "ui/FastGridItem.h"
#include "ui/FastGridItemData.h"

namespace VornEngine {
class RectTransform;
class SceneObject;
class ScrollRect;
}  // namespace VornEngine

class UIFastGrid : public VornEngine::LayoutGroup {
public:
    enum class Constraint : int32_t { FixedRowCount = 0, FixedColumnCount = 1 };
    using Record = std::shared_ptr<FastGridItemData>;
    using LuaFunction = VornEngine::Lua::LuaFunction;
    using LuaTable = VornEngine::Lua::LuaTable;

    VornEngine::Vector2 CellSize{100, 100};
    VornEngine::Vector2 Spacing{0, 0};
    VornEngine::Vector2 Offset{0, 0};
    Constraint ConstraintType = Constraint::FixedColumnCount;
    int32_t ConstraintCount = 1;
    int64_t FocusID = 0;
    bool AlwaysRefresh = false;
    float ViewPortValue = 0;
    bool Changeable = false;
    float MinCellSize = 10;
    std::vector<VornEngine::Handle<FastGridItem>> GridItems;
    VornEngine::Handle<VornEngine::ScrollRect> mScrollRect;
    bool RefreshAll = false;
    bool Small2Large = false;
    VornEngine::Handle<VornEngine::SceneObject> OriginalPrefab;
    LuaFunction LuaRepositionEnd;
    LuaFunction LuaOnValueChanged;
    LuaFunction LuaShowData;
    LuaFunction LuaHideData;
    float refreshTopOffSetY = 0;
    float refreshBottomOffSetY = 0;

    void RegisterLuaFunction(LuaFunction init, LuaFunction refresh, LuaFunction reposEnd);
    void InitDragEvent(LuaFunction startDrag, LuaFunction endDrag);

    void AddData(int64_t id, LuaTable table);
    void AddData1(int64_t id, LuaTable table, int32_t weight0, int32_t weight1, float size);
    bool RemoveData(int64_t id);
    void ClearData();
    int32_t GetDataCount() const;
    Record GetData(int64_t id) const;
    Record GetDataByIndex(int32_t index) const;
    LuaTable GetLuaDataByIndex(int32_t index) const;
    LuaTable GetLuaDataByDataID(int64_t id) const;
    void SetDataWeightByIndex(int32_t index, int32_t weight);
    void SetDataWeight1ByIndex(int32_t index, int32_t weight);
    void SetDataWeightByID(int64_t id, int32_t weight);
    void SetDataWeight1ByID(int64_t id, int32_t weight);
    void SetDataSizeValueByIndex(int32_t index, float size);
    void SetDataSizeValueByID(int64_t id, float size);

    void ConstraintSort();
    void Reposition();
    void PhoneReposition();
    bool RepositionNow() const { return mReposition; }
    void SetRepositionNow(bool value);
    void RefreshItem(int64_t id);
    void RefreshAllItem();
    bool CheckDataIsShow(const LuaTable& table) const;
    void SetNormalizedPosition(float x, float y);
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);
    void ClearGridItem();

    // The engine's layout pass lays out nothing here: the grid places its clones itself.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool mReposition = false;

private:
    using List = std::vector<Record>;

    void Init(bool fromStart);
    void FindScrollRect();
    void MarkReposition();
    void Reposition(bool sort, bool sendEndEvent);
    void Sort(List& list) const;
    List& MutableDatas();
    void UpdateContentSize(const List& list);
    void Focus(const List& list);
    // Each returns false when a callback cleared the records or the clones under it.
    bool PlaceFixed(const List& list, float distance);
    bool PlaceVariable(const List& list, float distance, bool& completed);
    bool Place(const List& list, int64_t k, int64_t slot, float x, float y);
    bool ShowTest();
    // A callback of the running reposition cleared the records or the clones.
    bool Disturbed() const;
    bool IsShown(const FastGridItem& item) const;
    FastGridItem* CreateClone(size_t slot);
    void Bind(FastGridItem& item, const Record& record);
    void Hide(const Record& record);
    void Show(const Record& record);
    void OnScrollChanged();
    float ScrollDistance() const;
    float ViewportExtent() const;
    float Extent(const List& list, int64_t k) const;
    bool vertical() const { return ConstraintType == Constraint::FixedColumnCount; }
    int32_t Across() const { return ConstraintCount < 1 ? 1 : ConstraintCount; }
    const std::vector<float>& RunningEnds(const List& list);

    std::shared_ptr<List> datas = std::make_shared<List>();
    int32_t dataCount = 0;
    bool initFlag = false;
    float originContentPosX = 0;
    float originContentPosY = 0;
    int32_t maxCount = 0;
    bool initDone = false;
    LuaFunction LuaInitItem;
    LuaFunction LuaRefresh;

    VornEngine::Handle<VornEngine::ScrollRect> subscribedTo_;
    int scrollSubscription_ = 0;
    bool repositioning_ = false;
    bool pendingEnd_ = false;       // a PhoneReposition asked for during a reposition
    uint64_t clearDataCount_ = 0;   // ClearData calls
    uint64_t clearItemsCount_ = 0;  // ClearGridItem calls
    uint64_t listVersion_ = 0;      // every change of the list's content or order
    uint64_t startClearData_ = 0;   // the two counts when the running reposition began
    uint64_t startClearItems_ = 0;
    // Running sums for the variable-size mode: the far edge of record k from the content's
    // start, as the placement adds them up, and what they were computed from.
    std::vector<float> ends_;
    struct EndsKey {
        uint64_t version = 0, sizes = 0;
        float offset = 0, spacing = 0, minCell = 0;
        bool vertical = true;
        bool operator==(const EndsKey&) const = default;
    } endsKey_;
};
