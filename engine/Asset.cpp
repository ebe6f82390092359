/*
 * Maps asset types to their names and checks the type bytes stored in bundle files.
 */
#include "engine/Asset.h"

namespace VornEngine {

const char* AssetTypeName(AssetType type) {
    switch (type) {
        case AssetType::Object:
            return "Object";
        case AssetType::TextAsset:
            return "TextAsset";
        case AssetType::Texture:
            return "Texture";
        case AssetType::Sprite:
            return "Sprite";
        case AssetType::SpriteAtlas:
            return "SpriteAtlas";
        case AssetType::Material:
            return "Material";
        case AssetType::SceneTemplate:
            return "SceneTemplate";
        case AssetType::BundleManifest:
            return "BundleManifest";
        case AssetType::PlayableAsset:
            return "PlayableAsset";
    }
    // Reached only by a value cast from outside the enum.
    return nullptr;
}

// The range test relies on the stored types being numbered without gaps from TextAsset to
// PlayableAsset: 0 and 9 are refused, 1 and 8 pass. A type added after PlayableAsset needs the
// upper bound moved. `out` is untouched on false.
bool StoredAssetType(uint8_t byte, AssetType& out) {
    if (byte < static_cast<uint8_t>(AssetType::TextAsset) ||
        byte > static_cast<uint8_t>(AssetType::PlayableAsset))
        return false;
    out = static_cast<AssetType>(byte);
    return true;
}

}  // namespace VornEngine
