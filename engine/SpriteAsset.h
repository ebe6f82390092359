#pragma once
// A sprite: a rectangle of a texture, which it names (the texture is a separate asset).
#include <string>

#include "engine/Asset.h"
#include "engine/Rect.h"

namespace VornEngine {

class SpriteAsset : public Asset {
public:
    SpriteAsset(std::string name, std::string texture, Rect rect)
        : Asset(std::move(name), AssetType::Sprite), texture_(std::move(texture)), rect_(rect) {}
    const std::string& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }

private:
    std::string texture_;
    Rect rect_;
};

}  // namespace VornEngine
