#pragma once
// A slot of a skeleton: the bone it follows, its colour and the attachment it shows (nullptr:
// nothing).
#include <memory>

#include "engine/SkeletonAttachment.h"
#include "engine/SkeletonBone.h"

namespace VornEngine {

class SkeletonSlot {
public:
    SkeletonSlot(const SkeletonSlotData& data, SkeletonBone& bone) : data_(&data), bone_(&bone) {}
    const SkeletonSlotData& data() const { return *data_; }
    SkeletonBone& bone() const { return *bone_; }

    Color color;
    const std::shared_ptr<SkeletonAttachment>& attachment() const { return attachment_; }
    void SetAttachment(std::shared_ptr<SkeletonAttachment> attachment) {
        attachment_ = std::move(attachment);
    }

private:
    const SkeletonSlotData* data_;
    SkeletonBone* bone_;
    std::shared_ptr<SkeletonAttachment> attachment_;
};

}  // namespace VornEngine
