/*
 * Turns positions into cells and passes tile reads and writes on to the object's Tilemap. SetTile,
 * GetTile and HasTile first ask Map for the tile map, then CellOf for the cell, and touch the map
 * only when both exist. A missing map is therefore logged even when the position is unusable too.
 */
#include "scene/PositionToV3Int.h"

#include <cmath>
#include <cstdint>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Tilemap.h"

using VornEngine::GridCell;
using VornEngine::TileBase;
using VornEngine::Vector3;

namespace {

// 2.9 gives 2 and -0.7 gives 0. NaN must be refused first, as it would slip through both range
// comparisons. They are done in double because INT32_MAX has no exact float: as a float it rounds
// up to 2147483648, which would pass and overflow the cast.
std::optional<int32_t> Whole(float v) {
    if (!std::isfinite(v)) return std::nullopt;
    double t = std::trunc(static_cast<double>(v));
    if (t < INT32_MIN || t > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(t);
}

}  // namespace

std::optional<GridCell> PositionToV3Int::CellOf(Vector3 position) {
    auto x = Whole(position.x), y = Whole(position.y);
    if (!x || !y) return std::nullopt;
    return GridCell{*x, *y, 0};
}

void PositionToV3Int::Start() {
    started_ = true;
    tilemap = sceneObject()->GetComponent<VornEngine::Tilemap>();
}

// Searches only until Start has run; a Tilemap added to the object later is not picked up.
VornEngine::Tilemap* PositionToV3Int::Map() {
    if (!started_ && !tilemap) tilemap = sceneObject()->GetComponent<VornEngine::Tilemap>();
    if (!tilemap) VornEngine::Log::Error("PositionToV3Int on '" + sceneObject()->name() + "' has no Tilemap");
    return tilemap.get();
}

bool PositionToV3Int::SetTile(Vector3 vector3, std::shared_ptr<TileBase> tileBase) {
    VornEngine::Tilemap* map = Map();
    auto cell = CellOf(vector3);
    if (!map || !cell) return false;
    map->SetTile(*cell, std::move(tileBase));
    // Read back from the map, so clearing a cell with a null tile returns false even though it
    // worked.
    return map->HasTile(*cell);
}

std::shared_ptr<TileBase> PositionToV3Int::GetTile(Vector3 vector3) {
    VornEngine::Tilemap* map = Map();
    auto cell = CellOf(vector3);
    return map && cell ? map->GetTile(*cell) : nullptr;
}

bool PositionToV3Int::HasTile(Vector3 vector3) {
    VornEngine::Tilemap* map = Map();
    auto cell = CellOf(vector3);
    return map && cell && map->HasTile(*cell);
}

void PositionToV3Int::ClearTile() {
    if (VornEngine::Tilemap* map = Map()) map->ClearAllTiles();
}

// The tile map handle and started_ are left out, so a copy looks up the Tilemap of its own object.
void PositionToV3Int::CopyFrom(const VornEngine::Component& source, const VornEngine::CloneMap& map) {
    Component::CopyFrom(source, map);
    tileBases = static_cast<const PositionToV3Int&>(source).tileBases;
}
