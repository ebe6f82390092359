#pragma once
// Edits the tile map of its object by position: a position's x and y are truncated toward zero
// to whole numbers and its z is replaced by 0, giving the cell. A position with an x or y that
// is not finite or whose whole part does not fit 32 bits names no cell: SetTile writes nothing
// and returns false, GetTile gives none, HasTile false. The map is the Tilemap of the same
// object, found when the component starts (or at the first call before that); without one the
// calls are logged and do nothing. Main thread only.
#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/GridLayout.h"
#include "engine/Object.h"
#include "engine/TileBase.h"
#include "engine/Vector.h"

namespace VornEngine {
class Tilemap;
}

class PositionToV3Int : public VornEngine::Component {
public:
    std::vector<std::shared_ptr<VornEngine::TileBase>> tileBases;  // tiles offered to Lua

    // Puts the tile into the cell (none clears it); whether the cell now holds a tile.
    bool SetTile(VornEngine::Vector3 vector3, std::shared_ptr<VornEngine::TileBase> tileBase);
    std::shared_ptr<VornEngine::TileBase> GetTile(VornEngine::Vector3 vector3);
    bool HasTile(VornEngine::Vector3 vector3);
    // Removes every tile of the map.
    void ClearTile();
    std::vector<std::shared_ptr<VornEngine::TileBase>> GetTileBases_list() const { return tileBases; }

    static std::optional<VornEngine::GridCell> CellOf(VornEngine::Vector3 position);

protected:
    void Start() override;
    void CopyFrom(const VornEngine::Component& source, const VornEngine::CloneMap& map) override;

private:
    VornEngine::Tilemap* Map();
    VornEngine::Handle<VornEngine::Tilemap> tilemap;
    bool started_ = false;
};
