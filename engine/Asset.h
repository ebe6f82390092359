#pragma once
// An asset loaded from a bundle: an engine object with a name and a type. The type test IsA is
// what bundle loads by type use; AssetType::Object matches every asset.
#include <string>
#include <string_view>

#include "engine/Object.h"

namespace VornEngine {

enum class AssetType : uint8_t {
    Object = 0,  // any asset (never stored in a bundle)
    TextAsset = 1,
    Texture = 2,
    Sprite = 3,
    SpriteAtlas = 4,
    Material = 5,
    SceneTemplate = 6,
    BundleManifest = 7,
    PlayableAsset = 8,
};

// "TextAsset", "Texture", ...; "Object" for AssetType::Object; nullptr for a value out of range.
const char* AssetTypeName(AssetType type);
// The type of a stored asset from its byte in a bundle file; false for Object and unknown bytes.
bool StoredAssetType(uint8_t byte, AssetType& out);

class Asset : public Object {
public:
    const std::string& name() const { return name_; }
    AssetType type() const { return type_; }
    // True when this asset can stand where `wanted` is asked for.
    bool IsA(AssetType wanted) const { return wanted == AssetType::Object || wanted == type_; }

protected:
    Asset(std::string name, AssetType type) : name_(std::move(name)), type_(type) {}

private:
    std::string name_;
    AssetType type_;
};

}  // namespace VornEngine
