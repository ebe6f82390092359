#pragma once
// The payload of each stored asset type as plain values, and its byte form inside a bundle
// file. Decoding checks every count and length against the bytes there are and gives nullopt
// (with a reason) for a payload that does not parse exactly; it runs on any thread.
//
//   TextAsset       the bytes as they are
//   Texture         u32 width, u32 height, width * height * 4 bytes of RGBA8 pixels
//   Sprite          string texture, 4 x f32 rect (x, y, width, height), all finite
//   SpriteAtlas     u32 count, then per sprite: string name, string texture, 4 x f32 rect
//   Material        string shader, u32 count, then per property: string name, string value
//   SceneTemplate   a node: string name, u8 active, u32 child count, the children (depth <= 64)
//   BundleManifest  u32 count, then per bundle: string name, u32 count, the dependency names
//   PlayableAsset   f32 duration in seconds, finite and not negative
// Integers are little-endian; a string is a u16 length and its bytes.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Asset.h"
#include "engine/Rect.h"

namespace VornEngine {

struct TextureData {
    uint32_t width = 0;
    uint32_t height = 0;
    std::string pixels;  // RGBA8, rows top to bottom
};

struct SpriteData {
    std::string name;  // the sprite's own name (inside an atlas; the asset name otherwise)
    std::string texture;
    Rect rect;
};

struct AtlasData {
    std::vector<SpriteData> sprites;
};

struct MaterialData {
    std::string shader;
    std::vector<std::pair<std::string, std::string>> properties;
};

struct TemplateNode {
    std::string name;
    bool active = true;
    std::vector<TemplateNode> children;
};

struct ManifestData {
    // Each bundle with its direct dependencies, in stored order.
    std::vector<std::pair<std::string, std::vector<std::string>>> bundles;
};

struct PlayableData {
    float duration = 0;
};

using AssetContent = std::variant<std::string, TextureData, SpriteData, AtlasData, MaterialData, TemplateNode,
                                  ManifestData, PlayableData>;

class AssetPayload {
public:
    static constexpr uint32_t kMaxTextureSide = 16384;
    static constexpr int kMaxTemplateDepth = 64;

    // Throws std::length_error when a name is longer than a stored string may be, or
    // std::invalid_argument for a texture whose pixels do not match its size.
    static std::string Encode(const AssetContent& content);
    // The stored type of a content value (TextAsset for a string, and so on).
    static AssetType TypeOf(const AssetContent& content);
    static std::optional<AssetContent> Decode(AssetType type, std::string_view bytes, std::string& error);
    // The engine object for decoded content (main thread).
    static std::unique_ptr<Asset> MakeAsset(std::string name, AssetContent content);
};

}  // namespace VornEngine
