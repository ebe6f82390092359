#pragma once
// The skeleton renderer and animation of the skeletal stand-in, on one object. Initialize makes
// a skeleton from shared data; while it has one the player is valid. Every LateUpdate it works
// out the pose and rebuilds its mesh from it in place (the same Mesh object, storage reused), the
// mesh that the object's MeshFilter holds and its MeshRenderer draws; both are added on Awake
// when the object lacks them. The renderer draws with the page material of the first attachment
// drawn, or the override that `customMaterialOverride` names for it (set only when it changes,
// so a material instance the renderer made stays until the drawn material changes). Track
// entries raise Start in the player's Update. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonTrackState.h"

namespace VornEngine {

class Material;
class MeshFilter;
class MeshRenderer;
struct Mesh;

class SkeletonPlayer : public Component {
public:
    SkeletonPlayer();
    ~SkeletonPlayer() override;

    std::string skeletonDataName;
    // Materials drawn in place of the atlas's own: original -> replacement.
    std::map<std::shared_ptr<Material>, std::shared_ptr<Material>> customMaterialOverride;

    // A skeleton in the setup pose of `data` (nullptr: none), its mesh built at once.
    void Initialize(std::shared_ptr<const SkeletonData> data);
    bool valid() const { return skeleton_ != nullptr; }
    Skeleton* skeleton() const { return skeleton_.get(); }
    // The data of the skeleton, or nullptr.
    const SkeletonData* skeletonData() const { return skeleton_ ? &skeleton_->data() : nullptr; }
    SkeletonTrackState& animationState() { return state_; }

    // The mesh of the last pose built (empty while invalid).
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    // Works out the pose and rebuilds the mesh now (LateUpdate does it every frame).
    void Rebuild();
    // The atlas material that the drawn mesh shows (nullptr: none), before any override.
    std::shared_ptr<Material> drawnMaterial() const;

protected:
    void Awake() override;
    // A copy shows the same data in its setup pose, with the same overrides.
    void CopyFrom(const Component& source, const CloneMap& map) override;
    void Update() override;
    void LateUpdate() override;

private:
    void ApplyMaterial();

    std::unique_ptr<Skeleton> skeleton_;
    SkeletonTrackState state_;
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> applied_;  // what the renderer was last given
};

}  // namespace VornEngine
