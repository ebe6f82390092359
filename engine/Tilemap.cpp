/*
 * Keeps shared tiles in an ordered map by cell, where an empty cell has no entry, and takes the
 * cell geometry from a grid further up the object tree.
 */
#include "engine/Tilemap.h"

#include <set>

#include "engine/SceneObject.h"

namespace VornEngine {

const GridLayout& Tilemap::layout() const {
    for (SceneObject* o = sceneObject() ? sceneObject()->parent() : nullptr; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* grid = dynamic_cast<const GridLayout*>(c.get());
                grid && !grid->IsDestroyed() && !dynamic_cast<const Tilemap*>(grid))
                return *grid;
    return *this;
}

void Tilemap::SetTile(GridCell cell, std::shared_ptr<TileBase> tile) {
    if (tile)
        tiles_[cell] = std::move(tile);
    else
        tiles_.erase(cell);
}

std::shared_ptr<TileBase> Tilemap::GetTile(GridCell cell) const {
    auto it = tiles_.find(cell);
    return it == tiles_.end() ? nullptr : it->second;
}

int Tilemap::GetUsedTilesCount() const {
    std::set<const TileBase*> distinct;
    // Tiles are told apart by address: one tile in five cells counts once.
    for (auto& [cell, tile] : tiles_) distinct.insert(tile.get());
    return static_cast<int>(distinct.size());
}

void Tilemap::CopyFrom(const Component& source, const CloneMap& map) {
    GridLayout::CopyFrom(source, map);
    // The clone gets its own cells but shares the tile objects.
    tiles_ = static_cast<const Tilemap&>(source).tiles_;
}

}  // namespace VornEngine
