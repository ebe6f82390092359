/*
 * Turns atlas data into owned sprite assets and finds them by name with a linear scan, so the
 * first of two equal names wins.
 */
#include "engine/SpriteAtlas.h"

namespace VornEngine {

SpriteAtlas::SpriteAtlas(std::string name, AtlasData data) : Asset(std::move(name), AssetType::SpriteAtlas) {
    sprites_.reserve(data.sprites.size());
    for (auto& s : data.sprites)
        sprites_.push_back(std::make_unique<SpriteAsset>(std::move(s.name), std::move(s.texture), s.rect));
}

SpriteAtlas::~SpriteAtlas() = default;

SpriteAsset* SpriteAtlas::GetSprite(std::string_view name) const {
    if (IsDestroyed()) return nullptr;
    for (auto& s : sprites_)
        if (s->name() == name) return s.get();
    return nullptr;
}

void SpriteAtlas::DestroyNow() {
    // Destroyed sprites stay in the vector, so spriteCount does not change; GetSprite checks the
    // atlas's own state first.
    for (auto& s : sprites_) Object::DestroyAtOnce(s.get());
    MarkDestroyed();
}

}  // namespace VornEngine
