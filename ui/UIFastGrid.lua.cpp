/*
 * Exposes the grid to Lua: its settings, record operations, scrolling and callbacks, plus the enum
 * that picks the scroll axis. Settings are bound as data members, so assigning one runs no grid
 * code, while RepositionNow goes through SetRepositionNow. A script that changes a setting
 * therefore asks for a reposition itself. The init and refresh callbacks are private in the class
 * and are set through RegisterLuaFunction.
 */
#include <vector>

#include "engine/ScrollRect.h"
#include "engine/lua/LuaBinding.h"
#include "ui/UIFastGrid.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindUIFastGrid(lua_State* L) {
    using G = UIFastGrid;
    // Reposition is overloaded with a private form that takes two flags, so a bare member pointer
    // would be ambiguous; the lambda picks the public form. The strings are the names scripts use,
    // so changing one breaks scripts even if the C++ member keeps its name.
    Class<G>(L, "UIFastGrid")
        .base<VornEngine::LayoutGroup>()
        .field("CellSize", &G::CellSize)
        .field("Spacing", &G::Spacing)
        .field("Offset", &G::Offset)
        .field("ConstraintType", &G::ConstraintType)
        .field("ConstraintCount", &G::ConstraintCount)
        .field("FocusID", &G::FocusID)
        .field("AlwaysRefresh", &G::AlwaysRefresh)
        .field("ViewPortValue", &G::ViewPortValue)
        .field("Changeable", &G::Changeable)
        .field("MinCellSize", &G::MinCellSize)
        .property("GridItems",
                  [](G* g) {
                      // Builds a new list of plain pointers on every read, one entry per slot in
                      // slot order, so changing that list in Lua leaves the grid's pool as it is.
                      std::vector<FastGridItem*> items;
                      for (auto& slot : Self(g)->GridItems) items.push_back(slot.get());
                      return items;
                  })
        .field("mScrollRect", &G::mScrollRect)
        .field("RefreshAll", &G::RefreshAll)
        .field("Small2Large", &G::Small2Large)
        .field("OriginalPrefab", &G::OriginalPrefab)
        .field("LuaRepositionEnd", &G::LuaRepositionEnd)
        .field("LuaOnValueChanged", &G::LuaOnValueChanged)
        .field("LuaShowData", &G::LuaShowData)
        .field("LuaHideData", &G::LuaHideData)
        .field("refreshTopOffSetY", &G::refreshTopOffSetY)
        .field("refreshBottomOffSetY", &G::refreshBottomOffSetY)
        .method("RegisterLuaFunction", &G::RegisterLuaFunction)
        .method("InitDragEvent", &G::InitDragEvent)
        .method("AddData", &G::AddData)
        .method("AddData1", &G::AddData1)
        .method("RemoveData", &G::RemoveData)
        .method("ClearData", &G::ClearData)
        .method("GetDataCount", &G::GetDataCount)
        .method("GetData", &G::GetData)
        .method("GetDataByIndex", &G::GetDataByIndex)
        .method("GetLuaDataByIndex", &G::GetLuaDataByIndex)
        .method("GetLuaDataByDataID", &G::GetLuaDataByDataID)
        .method("SetDataWeightByIndex", &G::SetDataWeightByIndex)
        .method("SetDataWeight1ByIndex", &G::SetDataWeight1ByIndex)
        .method("SetDataWeightByID", &G::SetDataWeightByID)
        .method("SetDataWeight1ByID", &G::SetDataWeight1ByID)
        .method("SetDataSizeValueByIndex", &G::SetDataSizeValueByIndex)
        .method("SetDataSizeValueByID", &G::SetDataSizeValueByID)
        .method("ConstraintSort", &G::ConstraintSort)
        .method("Reposition", [](G* g) { Self(g)->Reposition(); })
        .method("PhoneReposition", &G::PhoneReposition)
        .property("RepositionNow", &G::RepositionNow, &G::SetRepositionNow)
        .method("RefreshItem", &G::RefreshItem)
        .method("RefreshAllItem", &G::RefreshAllItem)
        .method("CheckDataIsShow", &G::CheckDataIsShow)
        .method("SetNormalizedPosition", &G::SetNormalizedPosition)
        .method("SetHorizontalNormalizedPosition", &G::SetHorizontalNormalizedPosition)
        .method("SetVerticalNormalizedPosition", &G::SetVerticalNormalizedPosition)
        .method("ClearGridItem", &G::ClearGridItem);
    // FixedColumnCount makes the grid vertical and FixedRowCount horizontal; ConstraintCount gives
    // the cells across, and values below 1 count as 1.
    Enum<G::Constraint>(L, "UIFastGrid.Constraint",
                        {{"FixedRowCount", G::Constraint::FixedRowCount},
                         {"FixedColumnCount", G::Constraint::FixedColumnCount}});
}
