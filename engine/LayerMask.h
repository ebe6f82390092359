#pragma once
// The 32 layers that objects are put in, by name, and masks of layers as bits (layer n is bit
// n). Layer 0 is "Default" and layer 5 "UI"; the project names the others with SetLayerName.
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace VornEngine {

class LayerMask {
public:
    static constexpr int32_t kLayerCount = 32;

    int32_t value = 0;

    // The layer of that name, or -1 when no layer has it.
    static int32_t NameToLayer(std::string_view name);
    // The layer's name; "" for an unnamed layer or one outside 0 to 31.
    static std::string LayerToName(int32_t layer);
    // The mask with the bit of every named layer; names that no layer has add nothing.
    static int32_t GetMask(const std::vector<std::string>& names);
    // Names a layer ("" clears it); false for a layer outside 0 to 31.
    static bool SetLayerName(int32_t layer, std::string name);
    // The built-in names only (tests).
    static void Reset();
};

}  // namespace VornEngine
