#pragma once
// A tile that a tile map holds by cell: a named asset with the sprite and tint it is drawn with.
// Shared: a map holds references, so one tile may fill many cells and maps.
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Sprite.h"

namespace VornEngine {

class TileBase {
public:
    explicit TileBase(std::string tileName = "") : name(std::move(tileName)) {}

    std::string name;
    std::shared_ptr<Sprite> sprite;
    Color color;
};

}  // namespace VornEngine
