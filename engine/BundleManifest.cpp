#include "engine/BundleManifest.h"

#include <functional>
#include <set>

namespace VornEngine {

BundleManifest::BundleManifest(std::string name, ManifestData data)
    : Asset(std::move(name), AssetType::BundleManifest), data_(std::move(data)) {
    for (size_t i = 0; i < data_.bundles.size(); ++i) index_.emplace(data_.bundles[i].first, i);
}

const std::vector<std::string>* BundleManifest::Find(std::string_view bundle) const {
    auto it = index_.find(bundle);
    return it == index_.end() ? nullptr : &data_.bundles[it->second].second;
}

std::vector<std::string> BundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    names.reserve(data_.bundles.size());
    for (auto& entry : data_.bundles) names.push_back(entry.first);
    return names;
}

std::vector<std::string> BundleManifest::GetDirectDependencies(std::string_view bundle) const {
    const auto* deps = Find(bundle);
    return deps ? *deps : std::vector<std::string>{};
}

std::vector<std::string> BundleManifest::GetAllDependencies(std::string_view bundle) const {
    std::vector<std::string> out;
    std::set<std::string, std::less<>> seen{std::string(bundle)};
    // An explicit stack, so that a deep chain in a hostile manifest cannot exhaust the C++ stack.
    struct Step {
        const std::vector<std::string>* deps;
        size_t next;
        const std::string* name;
    };
    std::vector<Step> stack;
    if (const auto* deps = Find(bundle)) stack.push_back({deps, 0, nullptr});
    while (!stack.empty()) {
        Step& top = stack.back();
        if (top.next == top.deps->size()) {
            if (top.name) out.push_back(*top.name);
            stack.pop_back();
            continue;
        }
        const std::string& dep = (*top.deps)[top.next++];
        if (!seen.insert(dep).second) continue;
        static const std::vector<std::string> kNone;
        const auto* deps = Find(dep);
        stack.push_back({deps ? deps : &kNone, 0, &dep});
    }
    return out;
}

}  // namespace VornEngine
