/*
 * Looks up bones, slots and skin attachments in a skeleton's setup data, and gathers the materials
 * of its atlas assets. Names of bones and slots are searched in order, while attachments sit in a
 * map keyed by slot index and name.
 */
#include "engine/SkeletonData.h"

namespace VornEngine {

int SkeletonData::FindBone(std::string_view boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view slotName) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slotName) return static_cast<int>(i);
    return -1;
}

void SkeletonData::AddAttachment(int slot, std::shared_ptr<SkeletonAttachment> attachment) {
    // A null attachment is ignored and does not remove an existing entry.
    if (!attachment) return;
    // The key is a copy of the name, so renaming the attachment later does not move its entry.
    std::string key = attachment->name;
    skin_[{slot, std::move(key)}] = std::move(attachment);
}

std::shared_ptr<SkeletonAttachment> SkeletonData::GetAttachment(int slot,
                                                                std::string_view attachmentName) const {
    auto it = skin_.find(std::pair<int, std::string>(slot, std::string(attachmentName)));
    return it == skin_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Material>> SkeletonData::materials() const {
    std::vector<std::shared_ptr<Material>> out;
    for (auto& asset : atlasAssets)
        if (asset)
            for (auto& m : asset->materials()) out.push_back(m);
    return out;
}

}  // namespace VornEngine
