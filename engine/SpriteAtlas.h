#pragma once
// A sprite atlas: named sprites that it owns; they are destroyed with it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Asset.h"
#include "engine/AssetPayload.h"
#include "engine/SpriteAsset.h"

namespace VornEngine {

class SpriteAtlas : public Asset {
public:
    SpriteAtlas(std::string name, AtlasData data);
    ~SpriteAtlas() override;
    // The first sprite of that name, or nullptr.
    SpriteAsset* GetSprite(std::string_view name) const;
    size_t spriteCount() const { return sprites_.size(); }
    const std::vector<std::unique_ptr<SpriteAsset>>& sprites() const { return sprites_; }

protected:
    void DestroyNow() override;

private:
    std::vector<std::unique_ptr<SpriteAsset>> sprites_;
};

}  // namespace VornEngine
