#pragma once
// Tiles by integer cell on a grid layout. The cells are placed by the GridLayout on the nearest
// parent object (the grid), or by the map's own settings when there is none. Setting none into a
// cell clears it. Main thread only.
#include <map>
#include <memory>

#include "engine/GridLayout.h"
#include "engine/TileBase.h"

namespace VornEngine {

class Tilemap : public GridLayout {
public:
    const GridLayout& layout() const override;
    const GridLayout& layoutGrid() const { return layout(); }

    void SetTile(GridCell cell, std::shared_ptr<TileBase> tile);
    std::shared_ptr<TileBase> GetTile(GridCell cell) const;
    bool HasTile(GridCell cell) const { return tiles_.count(cell) != 0; }
    void ClearAllTiles() { tiles_.clear(); }
    int GetUsedTilesCount() const;  // distinct tiles
    int tileCount() const { return static_cast<int>(tiles_.size()); }
    // Every filled cell with its tile, in cell order.
    const std::map<GridCell, std::shared_ptr<TileBase>>& tiles() const { return tiles_; }

protected:
    void CopyFrom(const Component& source, const CloneMap& map) override;

private:
    std::map<GridCell, std::shared_ptr<TileBase>> tiles_;
};

}  // namespace VornEngine
