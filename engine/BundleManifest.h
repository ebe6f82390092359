#pragma once
// The dependency manifest: every bundle of a build with its direct dependencies. The packer
// stores it as the asset kName of the bundle "ab".
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Asset.h"
#include "engine/AssetPayload.h"

namespace VornEngine {

class BundleManifest : public Asset {
public:
    static constexpr const char* kName = "BundleManifest";
    static constexpr const char* kBundle = "ab";

    BundleManifest(std::string name, ManifestData data);

    // Every bundle name, in stored order.
    std::vector<std::string> GetAllAssetBundles() const;
    // The bundles that `bundle` names itself, in stored order; empty for an unknown name.
    std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;
    // Direct and indirect dependencies, each name once: depth first, each bundle's own
    // dependencies before it, in stored order. A cycle ends where it meets a name already
    // listed, and `bundle` itself is never listed.
    std::vector<std::string> GetAllDependencies(std::string_view bundle) const;

private:
    const std::vector<std::string>* Find(std::string_view bundle) const;
    ManifestData data_;
    std::unordered_map<std::string_view, size_t> index_;  // name -> place in data_.bundles
};

}  // namespace VornEngine
