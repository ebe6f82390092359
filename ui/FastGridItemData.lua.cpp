/*
 * Exposes the record to Lua, where it is constructed from an ID and a table. Weight and SizeValue
 * are bound through getters alone, so scripts change them by the setter methods, which also update
 * the packed weight and the change counter.
 */
#include "ui/FastGridItemData.h"
#include "engine/lua/LuaBinding.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindFastGridItemData(lua_State* L) {
    Class<FastGridItemData>(L, "FastGridItemData")
        .constructor<int64_t, LuaTable>()
        .field("LuaDataTable", &FastGridItemData::LuaDataTable)
        .field("IsVisible", &FastGridItemData::IsVisible)
        .property("Weight", &FastGridItemData::Weight)
        .property("ID", &FastGridItemData::ID)
        .property("SizeValue", &FastGridItemData::SizeValue)
        .method("SetWeight", &FastGridItemData::SetWeight)
        .method("SetWeight1", &FastGridItemData::SetWeight1)
        .method("SetSizeValue", &FastGridItemData::SetSizeValue);
}
