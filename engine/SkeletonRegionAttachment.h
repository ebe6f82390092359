#pragma once
// A region attachment: a rectangle of `width` by `height` centred at (x, y) of its bone, turned
// by `rotation` degrees and scaled by (scaleX, scaleY), showing its whole region.
#include <memory>
#include <string>

#include "engine/SkeletonAttachment.h"

namespace VornEngine {

class SkeletonRegionAttachment : public SkeletonAttachment {
public:
    using SkeletonAttachment::SkeletonAttachment;

    // A new attachment showing `region`, named `name`, of the region's pixel size times `scale`,
    // at the bone's origin, turned by `rotation`.
    static std::shared_ptr<SkeletonRegionAttachment> FromRegion(
        std::shared_ptr<const SkeletonAtlasRegion> region, std::string name, float scale, float rotation = 0);

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;

    std::shared_ptr<SkeletonAttachment> RemappedCopy(std::shared_ptr<const SkeletonAtlasRegion> region,
                                                     bool keepSize, float scale) const override;
    void AppendTo(const SkeletonBone& bone, Color tint, Mesh& out) const override;
};

}  // namespace VornEngine
