#pragma once
// Draws the Tilemap of its object: each tile with a sprite fills its cell (the layout's cell
// size, from the cell's corner) with the sprite, tinted by the tile's colour. A renderer draws
// from one texture: that of the first sprite in cell order; tiles whose sprite lies on another
// texture are left out (a tile set is one atlas). Tiles without a sprite draw nothing.
#include "engine/Renderer.h"

namespace VornEngine {

class TilemapRenderer : public Renderer {
public:
    bool BuildGeometry(RendererGeometry& out) const override;
};

}  // namespace VornEngine
