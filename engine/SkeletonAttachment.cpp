/*
 * Turns region and mesh attachments into triangles of a shared mesh, and makes copies of them that
 * draw another atlas region. Both AppendTo methods pose points through the bone, map region
 * coordinates into the atlas and offset their indices by the vertices already present, so
 * attachments can be appended one after another. A remapped region is a full copy, whereas a
 * remapped mesh links back to the geometry of the original.
 */
#include <cmath>
#include <numbers>

#include "engine/Mesh.h"
#include "engine/SkeletonBone.h"
#include "engine/SkeletonMeshAttachment.h"
#include "engine/SkeletonRegionAttachment.h"

namespace VornEngine {

namespace {
Color Tinted(Color tint, Color own) {
    return tint * own;
}
}  // namespace

std::shared_ptr<SkeletonRegionAttachment> SkeletonRegionAttachment::FromRegion(
    std::shared_ptr<const SkeletonAtlasRegion> region, std::string name, float scale, float rotation) {
    auto a = std::make_shared<SkeletonRegionAttachment>(std::move(name));
    if (region) {
        a->width = static_cast<float>(region->width) * scale;
        a->height = static_cast<float>(region->height) * scale;
    }
    a->rotation = rotation;
    // The region is moved last, since its size is read above.
    a->region = std::move(region);
    return a;
}

std::shared_ptr<SkeletonAttachment> SkeletonRegionAttachment::RemappedCopy(
    std::shared_ptr<const SkeletonAtlasRegion> to, bool keepSize, float scale) const {
    auto copy = std::make_shared<SkeletonRegionAttachment>(*this);
    // Without keepSize a 64 by 32 region at scale 0.01 gives 0.64 by 0.32; a null region leaves
    // the size as it was.
    if (!keepSize && to) {
        copy->width = static_cast<float>(to->width) * scale;
        copy->height = static_cast<float>(to->height) * scale;
    }
    copy->region = std::move(to);
    return copy;
}

void SkeletonRegionAttachment::AppendTo(const SkeletonBone& bone, Color tint, Mesh& out) const {
    float r = rotation * std::numbers::pi_v<float> / 180;
    float cs = std::cos(r), sn = std::sin(r);
    float hw = width * scaleX / 2, hh = height * scaleY / 2;
    // Lower-left, upper-left, upper-right, lower-right; v grows downwards in the region.
    const float corners[4][2] = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}};
    const float st[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    auto first = static_cast<int32_t>(out.vertices.size());
    Color c = Tinted(tint, color);
    for (int i = 0; i < 4; ++i) {
        // The corner turns about the attachment's centre, then shifts by (x, y): with half sizes 2
        // and 1, 90 degrees and x = 10, y = 0, the upper-right corner goes to (9, 2) before the
        // bone is applied.
        Vector2 local{x + corners[i][0] * cs - corners[i][1] * sn,
                      y + corners[i][0] * sn + corners[i][1] * cs};
        Vector2 p = bone.ToWorld(local);
        out.vertices.push_back({p.x, p.y, 0});
        out.uv.push_back({RegionU(st[i][0]), RegionV(st[i][1])});
        out.colors.push_back(c);
    }
    // Two triangles share the diagonal from corner 0 to corner 2; with 8 vertices already present
    // the indices are 8, 9, 10 and 10, 11, 8.
    for (int32_t k : {0, 1, 2, 2, 3, 0}) out.triangles.push_back(first + k);
}

std::shared_ptr<SkeletonMeshAttachment> SkeletonMeshAttachment::LinkedTo(
    std::shared_ptr<const SkeletonMeshAttachment> parent, std::string name,
    std::shared_ptr<const SkeletonAtlasRegion> region) {
    auto linked = std::make_shared<SkeletonMeshAttachment>(std::move(name));
    if (parent) {
        // Linking to the mesh that owns the geometry keeps links one level deep, which geometry()
        // relies on as it follows a single parent.
        if (parent->parent_) parent = parent->parent_;
        linked->width = parent->width;
        linked->height = parent->height;
        linked->color = parent->color;
    }
    linked->parent_ = std::move(parent);
    linked->region = std::move(region);
    return linked;
}

std::shared_ptr<SkeletonAttachment> SkeletonMeshAttachment::RemappedCopy(
    std::shared_ptr<const SkeletonAtlasRegion> to, bool keepSize, float scale) const {
    // This needs the mesh to be owned by a shared pointer, otherwise shared_from_this throws; the
    // link then keeps the geometry alive.
    auto self = std::static_pointer_cast<const SkeletonMeshAttachment>(shared_from_this());
    auto copy = LinkedTo(self, name, to);
    // The copy keeps this mesh's own size and colour, also when this mesh is itself linked.
    copy->width = width;
    copy->height = height;
    copy->color = color;
    if (!keepSize && to) {
        copy->width = static_cast<float>(to->width) * scale;
        copy->height = static_cast<float>(to->height) * scale;
    }
    return copy;
}

void SkeletonMeshAttachment::AppendTo(const SkeletonBone& bone, Color tint, Mesh& out) const {
    const SkeletonMeshAttachment& g = geometry();
    auto first = static_cast<int32_t>(out.vertices.size());
    auto count = static_cast<int32_t>(g.vertices.size());
    Color c = Tinted(tint, color);
    for (size_t i = 0; i < g.vertices.size(); ++i) {
        Vector2 p = bone.ToWorld(g.vertices[i]);
        Vector2 st = i < g.regionUVs.size() ? g.regionUVs[i] : Vector2{0, 0};
        out.vertices.push_back({p.x, p.y, 0});
        out.uv.push_back({RegionU(st.x), RegionV(st.y)});
        out.colors.push_back(c);
    }
    // The bound drops an incomplete last triangle: 7 indices give triangles at 0 and 3 only.
    for (size_t t = 0; t + 2 < g.triangles.size(); t += 3) {
        int32_t i0 = g.triangles[t], i1 = g.triangles[t + 1], i2 = g.triangles[t + 2];
        // Indices are checked before the offset is added, because index 4 in a mesh of 4 vertices
        // would otherwise reach into whatever is appended next.
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= count || i1 >= count || i2 >= count) continue;
        out.triangles.push_back(first + i0);
        out.triangles.push_back(first + i1);
        out.triangles.push_back(first + i2);
    }
}

}  // namespace VornEngine
