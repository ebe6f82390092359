#pragma once
// A grid of cells on its object: cell (x, y, z) covers the local box that starts at
// (x, y, z) times the pitch (cell size plus gap) and spans one cell size. Turns cells into local
// and world positions and back; a position maps to the cell it falls in (rounded down). A tile
// map takes its layout from the grid above it (Tilemap.h).
#include <cstdint>
#include <optional>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace VornEngine {

// Integer coordinates of a grid cell.
struct GridCell {
    int32_t x = 0, y = 0, z = 0;
    auto operator<=>(const GridCell&) const = default;
};

class GridLayout : public Component {
public:
    Vector3 cellSize{1, 1, 0};
    Vector3 cellGap;

    // The layout that places this object's cells: its own, or for a tile map the grid above it.
    virtual const GridLayout& layout() const { return *this; }

    Vector3 CellToLocal(GridCell cell) const;
    Vector3 CellToWorld(GridCell cell) const;
    Vector3 GetCellCenterLocal(GridCell cell) const;
    Vector3 GetCellCenterWorld(GridCell cell) const;
    // None for a position that is not finite or whose cell does not fit 32 bits. Along an axis
    // whose pitch is 0 the cell is 0.
    std::optional<GridCell> LocalToCell(Vector3 local) const;
    std::optional<GridCell> WorldToCell(Vector3 world) const;

protected:
    void CopyFrom(const Component& source, const CloneMap& map) override;
};

}  // namespace VornEngine
