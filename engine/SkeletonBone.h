#pragma once
// A bone of a skeleton: its local placement (from its data at setup, then moved by scripts and
// the animation) and its world transform, an affine map from the bone's space to the skeleton's
// space worked out by Skeleton::UpdateWorldTransform, parents first.
#include "engine/SkeletonData.h"
#include "engine/Vector.h"

namespace VornEngine {

class SkeletonBone {
public:
    SkeletonBone(const SkeletonBoneData& data, SkeletonBone* parent) : data_(&data), parent_(parent) {
        SetToSetupPose();
    }
    const SkeletonBoneData& data() const { return *data_; }
    SkeletonBone* parent() const { return parent_; }

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // rotation in degrees

    void SetToSetupPose() {
        x = data_->x;
        y = data_->y;
        rotation = data_->rotation;
        scaleX = data_->scaleX;
        scaleY = data_->scaleY;
    }
    // Works out the world transform from the local placement and the parent's world transform,
    // which must be up to date.
    void UpdateWorldTransform();
    // A point of the bone's space in the skeleton's space.
    Vector2 ToWorld(Vector2 local) const {
        return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY};
    }

    // The world transform: x' = a x + b y + worldX, y' = c x + d y + worldY.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

private:
    const SkeletonBoneData* data_;
    SkeletonBone* parent_;
};

}  // namespace VornEngine
