#pragma once
// Keeps the renderers of its object and its children together in draw order: the group is
// sorted as one by its layer name and order. Headless: nothing is drawn, the settings are kept
// for the scripts that read and write them.
#include <cstdint>
#include <string>

#include "engine/CloneMap.h"
#include "engine/Component.h"

namespace VornEngine {

class SortingGroup : public Component {
public:
    std::string sortingLayerName = "Default";
    int32_t sortingOrder = 0;

protected:
    void CopyFrom(const Component& source, const CloneMap& map) override {
        Component::CopyFrom(source, map);
        const auto& from = static_cast<const SortingGroup&>(source);
        sortingLayerName = from.sortingLayerName;
        sortingOrder = from.sortingOrder;
    }
};

}  // namespace VornEngine
