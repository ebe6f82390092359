#pragma once
// One record of the fast grid (UIFastGrid): an ID, a Lua table of data, two sort weights and an
// optional extent along the scroll axis. Shared between the grid and the scripts that hold it.
// Main thread only.
#include <cstdint>

#include "engine/lua/LuaRef.h"

class FastGridItemData {
public:
    FastGridItemData(int64_t id, VornEngine::Lua::LuaTable table) : LuaDataTable(std::move(table)), id_(id) {}

    VornEngine::Lua::LuaTable LuaDataTable;
    bool IsVisible = false;

    void SetWeight(int32_t weight0);
    void SetWeight1(int32_t weight1);
    void SetSizeValue(float size);

    // Weight0 in the high half, Weight1 as an unsigned 32-bit value in the low half.
    int64_t Weight() const { return weight_; }
    int64_t ID() const { return id_; }
    float SizeValue() const { return sizeValue_; }

    // Counts every size change of every record, so that a grid can tell when its running sums
    // of extents are stale.
    static uint64_t sizeChanges() { return sizeChanges_; }

private:
    void Recompute();

    int32_t weight0_ = 0;
    int32_t weight1_ = 0;
    int64_t weight_ = 0;
    int64_t id_;
    float sizeValue_ = 0;
    static inline uint64_t sizeChanges_ = 0;
};
