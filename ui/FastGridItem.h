#pragma once
// The component on each clone that the fast grid (UIFastGrid) makes: its slot in the pool, the
// record it shows and the Lua side's table for it. The grid creates, fills and destroys it.
#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/lua/LuaRef.h"
#include "ui/FastGridItemData.h"

class FastGridItem : public VornEngine::Component {
public:
    int32_t Index = 0;
    std::shared_ptr<FastGridItemData> Data;
    VornEngine::Lua::LuaTable LuaUITable;

    // The record's ID, or 0 when the clone shows none.
    int64_t ID() const { return Data ? Data->ID() : 0; }
};
