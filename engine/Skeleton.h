#pragma once
// A posed skeleton made from shared data: its bones, its slots and their draw order (first drawn
// first). Scripts move bones and change slots' attachments; UpdateWorldTransform works out the
// pose and BuildMesh turns the slots' attachments into one mesh in the skeleton's space. Main
// thread only.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/SkeletonBone.h"
#include "engine/SkeletonData.h"
#include "engine/SkeletonSlot.h"

namespace VornEngine {

struct Mesh;

class Skeleton {
public:
    // A skeleton in the setup pose of `data` (bones whose parent index is not an earlier bone
    // are roots).
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }
    const std::vector<std::unique_ptr<SkeletonBone>>& bones() const { return bones_; }
    const std::vector<std::unique_ptr<SkeletonSlot>>& slots() const { return slots_; }
    std::vector<SkeletonSlot*>& drawOrder() { return drawOrder_; }

    // The first bone or slot of that name, or nullptr.
    SkeletonBone* FindBone(std::string_view name) const;
    SkeletonSlot* FindSlot(std::string_view name) const;

    // Bones, slot colours and attachments as the data sets them up.
    void SetToSetupPose();
    void UpdateWorldTransform();
    // Replaces `out`'s contents (reusing its storage) with the slots' attachments in draw order.
    void BuildMesh(Mesh& out) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::unique_ptr<SkeletonBone>> bones_;
    std::vector<std::unique_ptr<SkeletonSlot>> slots_;
    std::vector<SkeletonSlot*> drawOrder_;
};

}  // namespace VornEngine
