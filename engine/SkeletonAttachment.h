#pragma once
// What a slot of the skeletal stand-in shows: a region attachment (a textured rectangle) or a
// mesh attachment (textured triangles). Every attachment draws one region of an atlas and can
// be remapped: RemappedCopy makes a new attachment with this one's geometry drawing another
// region. Attachments are immutable once a skeleton shows them (slots hold them by shared
// pointer, and several skeletons may share one). Main thread only.
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/SkeletonAtlas.h"

namespace VornEngine {

struct Mesh;
class SkeletonBone;

// Made with std::make_shared (a mesh's remapped copy links to it).
class SkeletonAttachment : public std::enable_shared_from_this<SkeletonAttachment> {
public:
    explicit SkeletonAttachment(std::string name) : name(std::move(name)) {}
    virtual ~SkeletonAttachment() = default;

    std::string name;
    Color color;
    std::shared_ptr<const SkeletonAtlasRegion> region;

    // A copy drawing `region`. With `keepSize` the copy keeps this attachment's size; otherwise
    // its size is the region's pixel size times `scale`.
    virtual std::shared_ptr<SkeletonAttachment> RemappedCopy(
        std::shared_ptr<const SkeletonAtlasRegion> region, bool keepSize, float scale) const = 0;
    // Appends the attachment's vertices (posed by `bone`), texture coordinates, vertex colours
    // (`tint` times its own colour) and triangles to `out`.
    virtual void AppendTo(const SkeletonBone& bone, Color tint, Mesh& out) const = 0;

protected:
    // Texture coordinates of a point given in the region's own 0..1 coordinates.
    float RegionU(float s) const { return region ? region->u + s * (region->u2 - region->u) : s; }
    float RegionV(float t) const { return region ? region->v + t * (region->v2 - region->v) : t; }
};

}  // namespace VornEngine
