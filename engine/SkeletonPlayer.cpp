/*
 * Joins a skeleton to its object's mesh components. Initialize, Awake and LateUpdate all go
 * through Rebuild, which poses the bones, writes the mesh that the filter shares, and lets
 * ApplyMaterial pick the renderer's material. The mesh exists from construction on, so Rebuild can
 * run before Awake has attached it.
 */
#include "engine/SkeletonPlayer.h"

#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"

namespace VornEngine {

SkeletonPlayer::SkeletonPlayer() : mesh_(std::make_shared<Mesh>()) {}
SkeletonPlayer::~SkeletonPlayer() = default;

void SkeletonPlayer::Awake() {
    SceneObject* o = sceneObject();
    auto* filter = o->GetComponent<MeshFilter>();
    if (!filter) filter = o->AddComponent<MeshFilter>();
    filter->mesh = mesh_;
    if (!o->GetComponent<MeshRenderer>()) o->AddComponent<MeshRenderer>();
    // A skeleton made before Awake may have had no renderer to take its material, so it is built
    // again here.
    if (skeleton_) Rebuild();
}

void SkeletonPlayer::CopyFrom(const Component& source, const CloneMap& map) {
    Component::CopyFrom(source, map);
    auto& from = static_cast<const SkeletonPlayer&>(source);
    skeletonDataName = from.skeletonDataName;
    customMaterialOverride = from.customMaterialOverride;
    if (from.skeleton_) skeleton_ = std::make_unique<Skeleton>(from.skeleton_->sharedData());
}

void SkeletonPlayer::Initialize(std::shared_ptr<const SkeletonData> data) {
    skeleton_ = data ? std::make_unique<Skeleton>(std::move(data)) : nullptr;
    Rebuild();
}

void SkeletonPlayer::Update() {
    state_.Update();
}

void SkeletonPlayer::LateUpdate() {
    Rebuild();
}

void SkeletonPlayer::Rebuild() {
    if (!skeleton_) {
        // Emptied in place, since the filter holds this same object.
        mesh_->Clear();
        return;
    }
    skeleton_->UpdateWorldTransform();
    skeleton_->BuildMesh(*mesh_);
    ApplyMaterial();
}

std::shared_ptr<Material> SkeletonPlayer::drawnMaterial() const {
    if (!skeleton_) return nullptr;
    for (SkeletonSlot* slot : skeleton_->drawOrder())
        if (auto& a = slot->attachment(); a && a->region && a->region->page && a->region->page->material)
            return a->region->page->material;
    // No slot shows a region with a material: fall back to the data's first one.
    auto all = skeleton_->data().materials();
    return all.empty() ? nullptr : all.front();
}

void SkeletonPlayer::ApplyMaterial() {
    if (!sceneObject()) return;
    auto* renderer = sceneObject()->GetComponent<MeshRenderer>();
    // Leaves applied_ untouched, so a later call still sets the material.
    if (!renderer) return;
    std::shared_ptr<Material> m = drawnMaterial();
    // An override mapped to null is ignored and the atlas material stays.
    if (auto it = customMaterialOverride.find(m); m && it != customMaterialOverride.end() && it->second)
        m = it->second;
    if (m == applied_) return;
    applied_ = m;
    renderer->SetSharedMaterial(std::move(m));
}

}  // namespace VornEngine
