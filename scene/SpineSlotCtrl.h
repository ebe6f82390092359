#pragma once
// Dresses the skeleton on its object: puts named regions of an extra atlas into named slots (a
// weapon, a hat, a face). The scripts call Refresh with a table of slot name -> region name; the
// requests are kept and, when the object's skeleton renderer holds a valid skeleton, applied at
// once: a region the atlas lacks clears its slot; a slot that shows an attachment gets a copy of
// it remapped to the region (mesh attachments as linked meshes, its size kept) while
// `inheritProperties` holds; otherwise a new region attachment at the data's scale. Slots the
// skeleton lacks are skipped. Without a skeleton renderer, an atlas asset or an atlas in it, or
// while disabled, the requests are stored and nothing is applied. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/SkeletonAtlasAsset.h"
#include "engine/SkeletonPlayer.h"

class SpineSlotCtrl : public VornEngine::Component {
public:
    class SlotRegionPair {
    public:
        SlotRegionPair() = default;
        SlotRegionPair(std::string slot, std::string region)
            : slot(std::move(slot)), region(std::move(region)) {}
        std::string slot;
        std::string region;
    };

    // Set by the scene's builder (the editor's fields).
    std::shared_ptr<VornEngine::SkeletonAtlasAsset> atlasAsset;
    bool inheritProperties = true;

    // Entries in the map's order (key order).
    void Refresh(const std::map<std::string, std::string>& dic);

    const std::vector<SlotRegionPair>& requests() const { return attachments; }

protected:
    void Awake() override;
    void CopyFrom(const VornEngine::Component& source, const VornEngine::CloneMap& map) override;

private:
    void Apply(VornEngine::SkeletonPlayer& renderer);

    std::vector<SlotRegionPair> attachments;
    std::shared_ptr<VornEngine::SkeletonAtlas> atlas;
    VornEngine::Handle<VornEngine::SkeletonPlayer> skeletonRenderer;
};
