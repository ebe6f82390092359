/*
 * Turns a folder tree of plain files into bundle files plus one manifest of their dependencies.
 * PackFolder walks the tree and groups files by folder, checks the folder names, then builds and
 * writes one bundle per folder. ContentOf picks the asset type from the file name's suffix and
 * hands the parsed JSON to the readers above it, which check it as they go. Errors leave as
 * exceptions from Fault that start with the path concerned. The grouping must be finished before
 * any deps.json is read, because dependencies are checked against the full set of folders.
 */
#include "engine/BundlePacker.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/BundleFile.h"
#include "engine/BundleManifest.h"
#include "engine/Json.h"

namespace VornEngine {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fault(const fs::path& file, const std::string& what) {
    throw std::runtime_error(file.string() + ": " + what);
}

// Binary mode keeps the bytes as they are on disk, with no newline translation, since text assets
// are stored from this string unchanged.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fault(file, "cannot read");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

JsonValue ReadJson(const fs::path& file) {
    auto value = Json::Parse(ReadAll(file));
    if (!value) Fault(file, "not well-formed JSON");
    return *value;
}

// A value that is not an object is reported the same way as a missing key, so callers can pass
// array elements without testing them first. The reference points into the object, so use it only
// while the object is alive.
const JsonValue& Member(const fs::path& file, const JsonValue& object, const char* key) {
    const JsonValue* v = object.isObject() ? object.Find(key) : nullptr;
    if (!v) Fault(file, std::string("needs \"") + key + "\"");
    return *v;
}

std::string Text(const fs::path& file, const JsonValue& object, const char* key) {
    const JsonValue& v = Member(file, object, key);
    if (!v.isString()) Fault(file, std::string("\"") + key + "\" must be a string");
    return v.asString();
}

// The type test comes first, so asInteger is read only from an integer value: a value of type
// Integer passes from lo to hi inclusive, and one parsed as another number type is refused
// whatever its size.
int64_t Integer(const fs::path& file, const JsonValue& v, int64_t lo, int64_t hi, const char* what) {
    if (v.type() != JsonValue::Type::Integer || v.asInteger() < lo || v.asInteger() > hi)
        Fault(file, std::string(what) + " must be a whole number in [" + std::to_string(lo) + ", " +
                        std::to_string(hi) + "]");
    return v.asInteger();
}

Rect RectOf(const fs::path& file, const JsonValue& object) {
    const JsonValue& v = Member(file, object, "rect");
    if (!v.isArray() || v.size() != 4) Fault(file, "\"rect\" must be [x, y, width, height]");
    for (auto& n : v.items())
        if (!n.isNumber()) Fault(file, "\"rect\" must be [x, y, width, height]");
    // Finiteness is tested after the narrowing to float, so a number that is valid JSON but too
    // large for a float, such as 1e39, is refused too.
    auto at = [&](int i) {
        float f = static_cast<float>(v.items()[i].asNumber());
        if (!std::isfinite(f)) Fault(file, "\"rect\" values must fit a float");
        return f;
    };
    return {at(0), at(1), at(2), at(3)};
}

// Accepts both letter cases. The result is 0 to 15, or -1 for any other character, so a caller can
// detect a bad digit by its sign.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

TextureData TextureOf(const fs::path& file, const JsonValue& j) {
    TextureData t;
    t.width = static_cast<uint32_t>(
        Integer(file, Member(file, j, "width"), 0, AssetPayload::kMaxTextureSide, "\"width\""));
    t.height = static_cast<uint32_t>(
        Integer(file, Member(file, j, "height"), 0, AssetPayload::kMaxTextureSide, "\"height\""));
    // Four bytes per pixel, so 2 by 3 pixels give 24 bytes. Widening the width first makes the
    // whole product a size_t instead of a 32-bit one. Zero sides are allowed and give an empty
    // pixel string.
    size_t size = static_cast<size_t>(t.width) * t.height * 4;
    // When both keys are present, "fill" wins and "rgba" is not looked at.
    if (const JsonValue* fill = j.Find("fill")) {
        if (!fill->isArray() || fill->size() != 4) Fault(file, "\"fill\" must be [r, g, b, a]");
        std::string pixel;
        for (auto& c : fill->items())
            pixel.push_back(static_cast<char>(Integer(file, c, 0, 255, "a colour channel")));
        for (size_t i = 0; i < size; i += 4) t.pixels += pixel;
        return t;
    }
    std::string hex = Text(file, j, "rgba");
    // Two hex digits make one byte, so the 24 bytes of a 2 by 3 texture need exactly 48 digits.
    // With the length proved here, the loop below can index the text without further checks.
    if (hex.size() != size * 2) Fault(file, "\"rgba\" must hold width * height * 4 bytes as hex");
    t.pixels.resize(size);
    for (size_t i = 0; i < size; ++i) {
        int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) Fault(file, "\"rgba\" must be hex digits");
        // The first digit is the high half: "a7" gives 10 << 4 | 7, which is 167.
        t.pixels[i] = static_cast<char>(hi << 4 | lo);
    }
    return t;
}

// Builds a node and, by recursion, its children. The root has depth 0 and the limit is tested on
// entry, before anything is read, so the recursion stops at the first node that lies too deep.
TemplateNode NodeOf(const fs::path& file, const JsonValue& j, int depth) {
    if (depth > AssetPayload::kMaxTemplateDepth) Fault(file, "template deeper than 64 levels");
    TemplateNode node;
    node.name = Text(file, j, "name");
    // Text has already refused a value that is not an object, so the lookups from here on run on
    // an object. Without the key, the node keeps the default set by TemplateNode.
    if (const JsonValue* active = j.Find("active")) {
        if (active->type() != JsonValue::Type::Bool) Fault(file, "\"active\" must be true or false");
        node.active = active->asBool();
    }
    if (const JsonValue* children = j.Find("children")) {
        if (!children->isArray()) Fault(file, "\"children\" must be an array");
        for (auto& c : children->items()) node.children.push_back(NodeOf(file, c, depth + 1));
    }
    return node;
}

// The asset a file becomes, and its name.
AssetContent ContentOf(const fs::path& file, std::string& name) {
    std::string fileName = file.filename().string();
    struct Kind {
        const char* suffix;
        AssetType type;
    };
    static const Kind kKinds[] = {{".texture.json", AssetType::Texture},
                                  {".sprite.json", AssetType::Sprite},
                                  {".atlas.json", AssetType::SpriteAtlas},
                                  {".material.json", AssetType::Material},
                                  {".template.json", AssetType::SceneTemplate},
                                  {".playable.json", AssetType::PlayableAsset}};
    // No suffix in the table is the ending of another, so the order of the entries does not
    // matter.
    for (const Kind& k : kKinds) {
        std::string_view suffix = k.suffix;
        // The name must be longer than the suffix, so a typed asset cannot end up with an empty
        // name. A match gives the part in front: "hero.sprite.json" becomes the sprite "hero".
        if (fileName.size() <= suffix.size() || !fileName.ends_with(suffix)) continue;
        name = fileName.substr(0, fileName.size() - suffix.size());
        JsonValue j = ReadJson(file);
        if (!j.isObject()) Fault(file, "must be a JSON object");
        switch (k.type) {
            case AssetType::Texture:
                return TextureOf(file, j);
            case AssetType::Sprite:
                return SpriteData{name, Text(file, j, "texture"), RectOf(file, j)};
            case AssetType::SpriteAtlas: {
                AtlasData atlas;
                const JsonValue& sprites = Member(file, j, "sprites");
                if (!sprites.isArray()) Fault(file, "\"sprites\" must be an array");
                for (auto& s : sprites.items())
                    atlas.sprites.push_back(
                        {Text(file, s, "name"), Text(file, s, "texture"), RectOf(file, s)});
                return atlas;
            }
            case AssetType::Material: {
                MaterialData m{Text(file, j, "shader"), {}};
                if (const JsonValue* props = j.Find("properties")) {
                    if (!props->isObject()) Fault(file, "\"properties\" must be an object");
                    for (auto& [key, value] : props->members())
                        m.properties.emplace_back(key, value.ToText());
                }
                return m;
            }
            case AssetType::PlayableAsset: {
                const JsonValue& d = Member(file, j, "duration");
                // A value that is not a number becomes -1, so the test below refuses it together
                // with negative durations. Writing that test as !(seconds >= 0) also catches NaN,
                // which fails every comparison.
                float seconds = d.isNumber() ? static_cast<float>(d.asNumber()) : -1;
                if (!(seconds >= 0) || !std::isfinite(seconds))
                    Fault(file, "\"duration\" must be a number of seconds, not negative");
                return PlayableData{seconds};
            }
            // SceneTemplate is the one kind in the table without its own case, so it lands here. A
            // new kind needs a case, or it would be read as a template.
            default:
                return NodeOf(file, j, 0);
        }
    }
    // Only the last extension goes: "notes.en.txt" is named "notes.en". JSON files without a known
    // suffix also come here and are stored as raw text, unparsed.
    size_t dot = fileName.rfind('.');
    name = dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
    return ReadAll(file);
}

// Looks at the last path component only. Files below a hidden folder are kept out by the walk,
// which does not enter such folders.
bool Hidden(const fs::path& p) {
    return p.filename().string().starts_with(".");
}

// Compares the paths as text, which is enough because the walk builds its paths from root. The
// generic form has "/" on all platforms, as the nesting check in PackFolder expects: "src/ui/menu"
// under "src" gives "ui/menu".
std::string Relative(const fs::path& folder, const fs::path& root) {
    return folder.lexically_relative(root).generic_string();
}

}  // namespace

std::vector<PackedBundle> BundlePacker::PackFolder(const std::string& source, const std::string& target) {
    fs::path root(source);
    if (!fs::is_directory(root)) Fault(root, "not a folder");

    // Bundle folder -> its files, sorted so that the output does not depend on the file system.
    std::map<std::string, std::vector<fs::path>> folders;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (Hidden(it->path())) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file()) continue;
        fs::path folder = it->path().parent_path();
        if (folder == root) Fault(it->path(), "files belong in a bundle folder, not at the top");
        folders[Relative(folder, root)].push_back(it->path());
    }
    for (auto& [name, files] : folders) std::sort(files.begin(), files.end());

    // Checks the folder names before the first bundle is written. Bundle "ui" is a file in the
    // target, so "ui/menu" would need a folder of the same name. Testing for "/" right after the
    // prefix lets "ui2" stand beside "ui".
    for (auto& [name, files] : folders) {
        if (name == BundleManifest::kBundle) Fault(root / name, "the bundle name \"ab\" is the manifest's");
        for (auto& [other, unused] : folders)
            if (other.size() > name.size() && other.starts_with(name) && other[name.size()] == '/')
                Fault(root / other, "a bundle folder inside the bundle \"" + name + "\"");
    }

    std::vector<PackedBundle> packed;
    ManifestData manifest;
    for (auto& [name, files] : folders) {
        PackedBundle bundle{name, {}, {}};
        BundleWriter writer;
        // One set serves all asset types, so "hero.sprite.json" and "hero.txt" in one folder
        // collide on "hero".
        std::set<std::string> assetNames;
        for (auto& file : files) {
            // Gives dependencies, not an asset. A folder with nothing but this file still becomes
            // a bundle, with no assets.
            if (file.filename() == "deps.json") {
                JsonValue deps = ReadJson(file);
                if (!deps.isArray()) Fault(file, "must be a JSON array of bundle names");
                for (auto& d : deps.items()) {
                    if (!d.isString() || !folders.count(d.asString()))
                        Fault(file, "names no bundle of this folder: " + d.ToText());
                    if (d.asString() == name) Fault(file, "a bundle cannot depend on itself");
                    // Repeats are dropped and the first mention keeps its place: ["b", "c", "b"]
                    // gives b, c.
                    if (std::find(bundle.dependencies.begin(), bundle.dependencies.end(), d.asString()) ==
                        bundle.dependencies.end())
                        bundle.dependencies.push_back(d.asString());
                }
                continue;
            }
            std::string assetName;
            AssetContent content = ContentOf(file, assetName);
            if (!assetNames.insert(assetName).second)
                Fault(file, "a second asset named \"" + assetName + "\"");
            // Rethrown so that the message starts with the file's path. ContentOf stays outside
            // the try because its own faults already carry the path.
            try {
                writer.Add(assetName, content);
            } catch (const std::exception& e) {
                Fault(file, e.what());
            }
            bundle.assets.push_back(assetName);
        }
        // Bundles are written one after another, so an exception in a later folder leaves the
        // earlier files in the target and the manifest unwritten.
        writer.WriteFile((fs::path(target) / name).string());
        // Copies the dependencies, so it has to come before the bundle is moved away on the next
        // line.
        manifest.bundles.emplace_back(name, bundle.dependencies);
        packed.push_back(std::move(bundle));
    }

    BundleWriter manifestWriter;
    manifestWriter.Add(BundleManifest::kName, manifest);
    manifestWriter.WriteFile((fs::path(target) / BundleManifest::kBundle).string());
    packed.push_back({BundleManifest::kBundle, {BundleManifest::kName}, {}});
    return packed;
}

}  // namespace VornEngine
