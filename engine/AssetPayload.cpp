#include "engine/AssetPayload.h"

#include <cmath>
#include <set>
#include <stdexcept>

#include "engine/BundleManifest.h"
#include "engine/ByteReader.h"
#include "engine/Material.h"
#include "engine/PlayableAsset.h"
#include "engine/SceneTemplate.h"
#include "engine/SpriteAtlas.h"
#include "engine/TextAsset.h"
#include "engine/Texture.h"

namespace VornEngine {
namespace {

// Smallest stored size of one element, so that a count can be checked against the bytes left
// before anything is reserved for it.
constexpr size_t kMinSprite = 2 + 2 + 16;
constexpr size_t kMinProperty = 2 + 2;
constexpr size_t kMinNode = 2 + 1 + 4;
constexpr size_t kMinBundle = 2 + 4;
constexpr size_t kMinName = 2;

void PutRect(ByteWriter& w, const Rect& r) {
    w.F32(r.x);
    w.F32(r.y);
    w.F32(r.width);
    w.F32(r.height);
}

bool GetRect(ByteReader& r, Rect& out) {
    if (!r.F32(out.x) || !r.F32(out.y) || !r.F32(out.width) || !r.F32(out.height)) return false;
    if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.width) ||
        !std::isfinite(out.height))
        return r.Fail();
    return true;
}

bool Count(ByteReader& r, size_t minEach, uint32_t& n) {
    if (!r.U32(n)) return false;
    if (minEach && n > r.left() / minEach) return r.Fail();
    return true;
}

void PutNode(ByteWriter& w, const TemplateNode& node, int depth) {
    if (depth > AssetPayload::kMaxTemplateDepth)
        throw std::invalid_argument("template deeper than 64 levels");
    w.ShortString(node.name);
    w.U8(node.active ? 1 : 0);
    w.U32(static_cast<uint32_t>(node.children.size()));
    for (auto& c : node.children) PutNode(w, c, depth + 1);
}

bool GetNode(ByteReader& r, TemplateNode& node, int depth, std::string& error) {
    if (depth > AssetPayload::kMaxTemplateDepth) {
        error = "template deeper than 64 levels";
        return r.Fail();
    }
    uint8_t active;
    uint32_t n;
    if (!r.ShortString(node.name) || !r.U8(active) || !Count(r, kMinNode, n)) return false;
    if (active > 1) return r.Fail();
    node.active = active == 1;
    // Grown as children parse: counts at every level are each checked only against the bytes
    // left, so reserving them all up front could claim many times the payload.
    for (uint32_t i = 0; i < n; ++i) {
        node.children.emplace_back();
        if (!GetNode(r, node.children.back(), depth + 1, error)) return false;
    }
    return true;
}

struct Encoder {
    ByteWriter w;
    void operator()(const std::string& text) { w.Bytes(text); }
    void operator()(const TextureData& t) {
        if (t.width > AssetPayload::kMaxTextureSide || t.height > AssetPayload::kMaxTextureSide ||
            t.pixels.size() != static_cast<size_t>(t.width) * t.height * 4)
            throw std::invalid_argument("texture pixels do not match its size");
        w.U32(t.width);
        w.U32(t.height);
        w.Bytes(t.pixels);
    }
    void operator()(const SpriteData& s) {
        w.ShortString(s.texture);
        PutRect(w, s.rect);
    }
    void operator()(const AtlasData& a) {
        w.U32(static_cast<uint32_t>(a.sprites.size()));
        for (auto& s : a.sprites) {
            w.ShortString(s.name);
            w.ShortString(s.texture);
            PutRect(w, s.rect);
        }
    }
    void operator()(const MaterialData& m) {
        w.ShortString(m.shader);
        w.U32(static_cast<uint32_t>(m.properties.size()));
        for (auto& [k, v] : m.properties) {
            w.ShortString(k);
            w.ShortString(v);
        }
    }
    void operator()(const TemplateNode& n) { PutNode(w, n, 0); }
    void operator()(const ManifestData& m) {
        w.U32(static_cast<uint32_t>(m.bundles.size()));
        for (auto& [name, deps] : m.bundles) {
            w.ShortString(name);
            w.U32(static_cast<uint32_t>(deps.size()));
            for (auto& d : deps) w.ShortString(d);
        }
    }
    void operator()(const PlayableData& p) {
        if (!(p.duration >= 0) || !std::isfinite(p.duration))
            throw std::invalid_argument("playable duration is negative or not finite");
        w.F32(p.duration);
    }
};

std::optional<AssetContent> DecodeAt(AssetType type, ByteReader& r, std::string& error) {
    switch (type) {
        case AssetType::TextAsset: {
            std::string_view all;
            r.Bytes(r.left(), all);
            return AssetContent(std::string(all));
        }
        case AssetType::Texture: {
            TextureData t;
            if (!r.U32(t.width) || !r.U32(t.height)) return std::nullopt;
            if (t.width > AssetPayload::kMaxTextureSide || t.height > AssetPayload::kMaxTextureSide) {
                error = "texture larger than 16384 pixels a side";
                return std::nullopt;
            }
            size_t size = static_cast<size_t>(t.width) * t.height * 4;
            std::string_view pixels;
            if (!r.Bytes(size, pixels)) return std::nullopt;
            t.pixels.assign(pixels);
            return AssetContent(std::move(t));
        }
        case AssetType::Sprite: {
            SpriteData s;
            if (!r.ShortString(s.texture) || !GetRect(r, s.rect)) return std::nullopt;
            return AssetContent(std::move(s));
        }
        case AssetType::SpriteAtlas: {
            AtlasData a;
            uint32_t n;
            if (!Count(r, kMinSprite, n)) return std::nullopt;
            a.sprites.resize(n);
            for (auto& s : a.sprites)
                if (!r.ShortString(s.name) || !r.ShortString(s.texture) || !GetRect(r, s.rect))
                    return std::nullopt;
            return AssetContent(std::move(a));
        }
        case AssetType::Material: {
            MaterialData m;
            uint32_t n;
            if (!r.ShortString(m.shader) || !Count(r, kMinProperty, n)) return std::nullopt;
            m.properties.resize(n);
            for (auto& [k, v] : m.properties)
                if (!r.ShortString(k) || !r.ShortString(v)) return std::nullopt;
            return AssetContent(std::move(m));
        }
        case AssetType::SceneTemplate: {
            TemplateNode root;
            if (!GetNode(r, root, 0, error)) return std::nullopt;
            return AssetContent(std::move(root));
        }
        case AssetType::BundleManifest: {
            ManifestData m;
            uint32_t n;
            if (!Count(r, kMinBundle, n)) return std::nullopt;
            m.bundles.resize(n);
            std::set<std::string_view> names;
            for (auto& [name, deps] : m.bundles) {
                uint32_t count;
                if (!r.ShortString(name) || !Count(r, kMinName, count)) return std::nullopt;
                if (name.empty() || !names.insert(name).second) {
                    error = "manifest names a bundle twice or without a name";
                    return std::nullopt;
                }
                deps.resize(count);
                for (auto& d : deps)
                    if (!r.ShortString(d)) return std::nullopt;
            }
            return AssetContent(std::move(m));
        }
        case AssetType::PlayableAsset: {
            PlayableData p;
            if (!r.F32(p.duration)) return std::nullopt;
            if (!(p.duration >= 0) || !std::isfinite(p.duration)) {
                error = "playable duration is negative or not finite";
                return std::nullopt;
            }
            return AssetContent(p);
        }
        case AssetType::Object:
            break;
    }
    error = "no stored asset type";
    return std::nullopt;
}

}  // namespace

std::string AssetPayload::Encode(const AssetContent& content) {
    Encoder e;
    std::visit(e, content);
    return std::move(e.w.str());
}

AssetType AssetPayload::TypeOf(const AssetContent& content) {
    static constexpr AssetType kTypes[] = {
        AssetType::TextAsset, AssetType::Texture,       AssetType::Sprite,        AssetType::SpriteAtlas,
        AssetType::Material,  AssetType::SceneTemplate, AssetType::BundleManifest, AssetType::PlayableAsset};
    return kTypes[content.index()];
}

std::optional<AssetContent> AssetPayload::Decode(AssetType type, std::string_view bytes, std::string& error) {
    ByteReader r(bytes);
    std::optional<AssetContent> content = DecodeAt(type, r, error);
    if (content && !r.atEnd()) {
        error = "bytes left after the payload";
        return std::nullopt;
    }
    if (!content && error.empty()) error = "payload is truncated or malformed";
    return content;
}

std::unique_ptr<Asset> AssetPayload::MakeAsset(std::string name, AssetContent content) {
    struct Maker {
        std::string name;
        std::unique_ptr<Asset> operator()(std::string& s) {
            return std::make_unique<TextAsset>(std::move(name), std::move(s));
        }
        std::unique_ptr<Asset> operator()(TextureData& t) {
            return std::make_unique<Texture>(std::move(name), std::move(t));
        }
        std::unique_ptr<Asset> operator()(SpriteData& s) {
            return std::make_unique<SpriteAsset>(std::move(name), std::move(s.texture), s.rect);
        }
        std::unique_ptr<Asset> operator()(AtlasData& a) {
            return std::make_unique<SpriteAtlas>(std::move(name), std::move(a));
        }
        std::unique_ptr<Asset> operator()(MaterialData& m) {
            return std::make_unique<Material>(std::move(name), std::move(m));
        }
        std::unique_ptr<Asset> operator()(TemplateNode& n) {
            return std::make_unique<SceneTemplate>(std::move(name), std::move(n));
        }
        std::unique_ptr<Asset> operator()(ManifestData& m) {
            return std::make_unique<BundleManifest>(std::move(name), std::move(m));
        }
        std::unique_ptr<Asset> operator()(PlayableData& p) {
            return std::make_unique<Playables::PlayableAsset>(std::move(name), p.duration);
        }
    };
    return std::visit(Maker{std::move(name)}, content);
}

}  // namespace VornEngine
