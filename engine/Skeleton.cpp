/*
 * Builds a skeleton from shared data, poses it and turns it into a mesh. The constructor makes
 * bones before slots, because slots refer to bones, then applies the setup pose and works out the
 * world transforms. Moving a bone or calling SetToSetupPose changes only local values, so
 * UpdateWorldTransform has to run before BuildMesh shows the new pose.
 */
#include "engine/Skeleton.h"

#include <cmath>
#include <numbers>

#include "engine/Mesh.h"

namespace VornEngine {

void SkeletonBone::UpdateWorldTransform() {
    float r = rotation * std::numbers::pi_v<float> / 180;
    // Rotation and scale form one matrix: 90 degrees with scaleX 2 sends the point (1, 0) to (0,
    // 2).
    float la = std::cos(r) * scaleX, lb = -std::sin(r) * scaleY;
    float lc = std::sin(r) * scaleX, ld = std::cos(r) * scaleY;
    if (!parent_) {
        a = la, b = lb, c = lc, d = ld;
        worldX = x, worldY = y;
        return;
    }
    const SkeletonBone& p = *parent_;
    a = p.a * la + p.b * lc;
    b = p.a * lb + p.b * ld;
    c = p.c * la + p.d * lc;
    d = p.c * lb + p.d * ld;
    // The bone's offset is measured along its parent's axes: x = 5 under a parent at (10, 0)
    // turned by 90 degrees lands at (10, 5).
    worldX = p.a * x + p.b * y + p.worldX;
    worldY = p.c * x + p.d * y + p.worldY;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // A bone keeps a pointer to its data, so the data of the substitute root must outlive the
    // skeletons using it, hence static.
    static const SkeletonBoneData kRoot{"root"};
    for (size_t i = 0; i < data_->bones.size(); ++i) {
        const SkeletonBoneData& b = data_->bones[i];
        // Accepting only earlier indices means that the parent already exists and that bones_ is
        // in update order, without cycles.
        SkeletonBone* parent =
            b.parent >= 0 && static_cast<size_t>(b.parent) < i ? bones_[b.parent].get() : nullptr;
        bones_.push_back(std::make_unique<SkeletonBone>(b, parent));
    }
    // Slots need a bone to follow: data without bones gets a root at the origin.
    if (bones_.empty()) bones_.push_back(std::make_unique<SkeletonBone>(kRoot, nullptr));
    for (const SkeletonSlotData& s : data_->slots) {
        // A slot with an unknown bone index follows bone 0, which exists by now.
        bool known = s.bone >= 0 && static_cast<size_t>(s.bone) < bones_.size();
        slots_.push_back(std::make_unique<SkeletonSlot>(s, *bones_[known ? s.bone : 0]));
    }
    SetToSetupPose();
    UpdateWorldTransform();
}

SkeletonBone* Skeleton::FindBone(std::string_view name) const {
    for (auto& b : bones_)
        if (b->data().name == name) return b.get();
    return nullptr;
}

SkeletonSlot* Skeleton::FindSlot(std::string_view name) const {
    for (auto& s : slots_)
        if (s->data().name == name) return s.get();
    return nullptr;
}

void Skeleton::SetToSetupPose() {
    for (auto& b : bones_) b->SetToSetupPose();
    // The order is rebuilt by slot index, which drops any reordering done through drawOrder().
    drawOrder_.clear();
    for (size_t i = 0; i < slots_.size(); ++i) {
        SkeletonSlot& s = *slots_[i];
        s.color = s.data().color;
        s.SetAttachment(s.data().attachmentName.empty()
                            ? nullptr
                            : data_->GetAttachment(static_cast<int>(i), s.data().attachmentName));
        drawOrder_.push_back(&s);
    }
}

void Skeleton::UpdateWorldTransform() {
    for (auto& b : bones_) b->UpdateWorldTransform();  // parents come first
}

void Skeleton::BuildMesh(Mesh& out) const {
    out.vertices.clear();
    out.uv.clear();
    out.uv2.clear();
    out.colors.clear();
    out.triangles.clear();
    for (const SkeletonSlot* slot : drawOrder_)
        if (const auto& a = slot->attachment()) a->AppendTo(slot->bone(), slot->color, out);
}

}  // namespace VornEngine
