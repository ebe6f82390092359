#pragma once
// A mesh attachment: triangles over vertices given in its bone's space, each with texture
// coordinates in its region's own 0..1 space. A linked mesh has no geometry of its own: it shows
// its parent mesh's vertices and triangles under another region.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/SkeletonAttachment.h"
#include "engine/Vector.h"

namespace VornEngine {

class SkeletonMeshAttachment : public SkeletonAttachment {
public:
    using SkeletonAttachment::SkeletonAttachment;

    // Geometry of a mesh that is not linked; a linked mesh ignores its own.
    std::vector<Vector2> vertices;
    std::vector<Vector2> regionUVs;
    std::vector<int32_t> triangles;
    float width = 0, height = 0;  // the size the mesh was made for, pixels times the data's scale

    // The mesh whose geometry a linked mesh shows (never itself linked), or nullptr.
    const std::shared_ptr<const SkeletonMeshAttachment>& parentMesh() const { return parent_; }
    bool isLinked() const { return parent_ != nullptr; }
    // This mesh's geometry, or its parent's for a linked mesh.
    const SkeletonMeshAttachment& geometry() const { return parent_ ? *parent_ : *this; }

    // A linked mesh named `name` sharing `parent`'s geometry (its parent's when `parent` is
    // itself linked), with `parent`'s size and colour, drawing `region`.
    static std::shared_ptr<SkeletonMeshAttachment> LinkedTo(
        std::shared_ptr<const SkeletonMeshAttachment> parent, std::string name,
        std::shared_ptr<const SkeletonAtlasRegion> region);

    // The copy is a linked mesh of this one.
    std::shared_ptr<SkeletonAttachment> RemappedCopy(std::shared_ptr<const SkeletonAtlasRegion> region,
                                                     bool keepSize, float scale) const override;
    // Vertices without a texture coordinate get (0, 0); triangles naming a vertex that the mesh
    // lacks are left out.
    void AppendTo(const SkeletonBone& bone, Color tint, Mesh& out) const override;

private:
    std::shared_ptr<const SkeletonMeshAttachment> parent_;
};

}  // namespace VornEngine
