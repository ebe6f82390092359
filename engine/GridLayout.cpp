/*
 * Converts between cells and positions by multiplying or dividing by the pitch on each axis, with
 * the world versions passing through this object's transform.
 */
#include "engine/GridLayout.h"

#include <cmath>

#include "engine/Transform.h"

namespace VornEngine {
namespace {

std::optional<int32_t> CellIndex(float position, float pitch) {
    if (!std::isfinite(position)) return std::nullopt;
    if (pitch == 0 || !std::isfinite(pitch)) return 0;
    // Rounding goes down, not toward zero: position -0.5 with pitch 1.5 gives cell -1.
    double index = std::floor(static_cast<double>(position) / pitch);
    // The range is tested before the cast, since converting an out-of-range double to an integer
    // is undefined.
    if (!(index >= INT32_MIN && index <= INT32_MAX)) return std::nullopt;
    return static_cast<int32_t>(index);
}

}  // namespace

Vector3 GridLayout::CellToLocal(GridCell cell) const {
    const GridLayout& g = layout();
    Vector3 pitch = g.cellSize + g.cellGap;
    return {static_cast<float>(cell.x) * pitch.x, static_cast<float>(cell.y) * pitch.y,
            static_cast<float>(cell.z) * pitch.z};
}

Vector3 GridLayout::CellToWorld(GridCell cell) const {
    return transform().TransformPoint(CellToLocal(cell));
}

Vector3 GridLayout::GetCellCenterLocal(GridCell cell) const {
    // Half the cell size, without the gap: size 2 and gap 1 put cell 1 at 3 and its centre at 4.
    return CellToLocal(cell) + layout().cellSize * 0.5f;
}

Vector3 GridLayout::GetCellCenterWorld(GridCell cell) const {
    return transform().TransformPoint(GetCellCenterLocal(cell));
}

std::optional<GridCell> GridLayout::LocalToCell(Vector3 local) const {
    const GridLayout& g = layout();
    // The gap counts toward the cell before it: with the same sizes, 2.5 falls in cell 0.
    Vector3 pitch = g.cellSize + g.cellGap;
    auto x = CellIndex(local.x, pitch.x), y = CellIndex(local.y, pitch.y), z = CellIndex(local.z, pitch.z);
    if (!x || !y || !z) return std::nullopt;
    return GridCell{*x, *y, *z};
}

std::optional<GridCell> GridLayout::WorldToCell(Vector3 world) const {
    return LocalToCell(transform().InverseTransformPoint(world));
}

void GridLayout::CopyFrom(const Component& source, const CloneMap& map) {
    Component::CopyFrom(source, map);
    auto& from = static_cast<const GridLayout&>(source);
    cellSize = from.cellSize;
    cellGap = from.cellGap;
}

}  // namespace VornEngine
