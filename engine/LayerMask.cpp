/*
 * Looks layers up in one process-wide table of 32 names, where a layer's number is its index and
 * an empty string marks an unnamed layer. Lookups, renames and Reset all go through the same
 * table, so a rename affects every later lookup.
 */
#include "engine/LayerMask.h"

#include <array>

namespace VornEngine {
namespace {

using Names = std::array<std::string, LayerMask::kLayerCount>;

Names BuiltInNames() {
    Names names;
    names[0] = "Default";
    names[5] = "UI";
    return names;
}

Names& names() {
    static Names n = BuiltInNames();
    return n;
}

bool InRange(int32_t layer) {
    return layer >= 0 && layer < LayerMask::kLayerCount;
}

}  // namespace

int32_t LayerMask::NameToLayer(std::string_view name) {
    // Without this, an empty name would match the first unnamed layer.
    if (name.empty()) return -1;
    // When two layers share a name, the lowest one is found.
    for (int32_t i = 0; i < kLayerCount; ++i)
        if (names()[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int32_t layer) {
    return InRange(layer) ? names()[layer] : std::string();
}

int32_t LayerMask::GetMask(const std::vector<std::string>& layerNames) {
    // Unsigned, so that layer 31 can be shifted into the top bit; the result is then negative.
    // "Default" and "UI" give 1 | 32 = 33.
    uint32_t mask = 0;
    for (const auto& name : layerNames)
        if (int32_t layer = NameToLayer(name); layer >= 0) mask |= uint32_t{1} << layer;
    return static_cast<int32_t>(mask);
}

bool LayerMask::SetLayerName(int32_t layer, std::string name) {
    if (!InRange(layer)) return false;
    names()[layer] = std::move(name);
    return true;
}

void LayerMask::Reset() {
    names() = BuiltInNames();
}

}  // namespace VornEngine
