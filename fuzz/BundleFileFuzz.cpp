// Fuzz target of the bundle file reader: parses the input as a bundle file, decodes every asset
// payload it names, and walks the dependencies of every bundle a decoded manifest lists.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/BundleFile.h"
#include "engine/BundleManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace VornEngine;
    std::string error;
    auto file = BundleFile::Parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!file) return 0;
    for (const BundleEntry& entry : file->entries()) {
        if (!file->Find(entry.name)) __builtin_trap();  // every parsed name is found again
        auto content = file->Decode(entry, error);
        if (!content || entry.type != AssetType::BundleManifest) continue;
        BundleManifest manifest(entry.name, std::get<ManifestData>(std::move(*content)));
        for (const std::string& bundle : manifest.GetAllAssetBundles()) {
            manifest.GetDirectDependencies(bundle);
            manifest.GetAllDependencies(bundle);
        }
    }
    return 0;
}
