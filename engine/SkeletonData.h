#pragma once
// The setup of a skeleton of the skeletal stand-in, shared by every skeleton made from it:
// bones (parents before children), slots in setup draw order, the attachments of its skin by
// slot and name, the scale its sizes were made at, and the atlas assets whose regions its
// attachments show (with their pages' materials). Filled once, then read. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/SkeletonAtlasAsset.h"
#include "engine/SkeletonAttachment.h"

namespace VornEngine {

struct SkeletonBoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, or -1 for a root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SkeletonSlotData {
    std::string name;
    int bone = 0;
    Color color;
    std::string attachmentName;  // shown in the setup pose; empty shows nothing
};

class SkeletonData {
public:
    std::string name;
    float scale = 1;
    std::vector<SkeletonBoneData> bones;
    std::vector<SkeletonSlotData> slots;
    std::vector<std::shared_ptr<SkeletonAtlasAsset>> atlasAssets;

    // Index of the first bone or slot of that name, or -1.
    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;

    // The skin's attachments. Adding under a taken slot and name replaces.
    void AddAttachment(int slot, std::shared_ptr<SkeletonAttachment> attachment);
    // nullptr when the skin has none of that name for the slot.
    std::shared_ptr<SkeletonAttachment> GetAttachment(int slot, std::string_view name) const;

    // The materials of every atlas asset's pages, atlas by atlas.
    std::vector<std::shared_ptr<Material>> materials() const;

private:
    std::map<std::pair<int, std::string>, std::shared_ptr<SkeletonAttachment>, std::less<>> skin_;
};

}  // namespace VornEngine
