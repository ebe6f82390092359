/*
 * Resolves a path below the Resources folder, finds the file it names, and reads it unless a live
 * asset for that file exists. The cache holds weak pointers, so it keeps no asset alive by itself.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/Application.h"
#include "engine/ContainedPath.h"
#include "engine/Log.h"

namespace VornEngine {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::weak_ptr<TextAsset>>& loaded() {
    static std::map<std::string, std::weak_ptr<TextAsset>> m;
    return m;
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The file itself, else the first file in name order whose name without extension is the last
// step of `full`.
std::optional<fs::path> FindFile(const fs::path& full) {
    // An exact name wins over any match by stem.
    if (IsFile(full)) return full;
    std::error_code ec;
    std::vector<fs::path> found;
    for (fs::directory_iterator it(full.parent_path(), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().stem() == full.filename() && it->path().has_extension() && IsFile(it->path()))
            found.push_back(it->path());
    if (found.empty()) return std::nullopt;
    // Directory order is unspecified, so the smallest path is taken to make the choice repeatable.
    return *std::min_element(found.begin(), found.end());
}

}  // namespace

std::string Resources::folder() {
    return (fs::path(Application::packagePath()) / "Resources").string();
}

std::shared_ptr<TextAsset> Resources::Load(std::string_view path) {
    ContainedPath::Refusal why = ContainedPath::Refusal::None;
    auto full = ContainedPath::Resolve(folder(), path, &why);
    if (!full) {
        Log::Warning("Resources: refused \"" + std::string(path) + "\": " + ContainedPath::Describe(why));
        return nullptr;
    }
    auto file = FindFile(*full);
    if (!file) return nullptr;
    // Keyed by the file found, not the path asked for, so "config/levels" and "config/levels.json"
    // share one asset.
    std::string key = file->string();
    // A new or expired entry locks to null and falls through to a fresh read, which replaces it.
    if (auto live = loaded()[key].lock()) return live;
    std::ifstream in(*file, std::ios::binary);
    if (!in.is_open()) return nullptr;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    auto asset = std::make_shared<TextAsset>(file->stem().string(), bytes.str());
    loaded()[key] = asset;
    return asset;
}

void Resources::Reset() {
    // Assets still held elsewhere live on, but the next Load of their path makes a separate one.
    loaded().clear();
}

}  // namespace VornEngine
