/*
 * Stores slot requests and applies them to the skeleton. Refresh is the sole caller of Apply, so a
 * request that could not be applied waits for another Refresh; enabling the component later does
 * not trigger it.
 */
#include "scene/SpineSlotCtrl.h"

#include "engine/SceneObject.h"
#include "engine/SkeletonRegionAttachment.h"

using namespace VornEngine;

void SpineSlotCtrl::Awake() {
    skeletonRenderer = sceneObject()->GetComponent<SkeletonPlayer>();
}

// The requests are copied but not applied. The renderer handle is left out because Awake finds the
// one on the copy's own object.
void SpineSlotCtrl::CopyFrom(const Component& source, const CloneMap& map) {
    Component::CopyFrom(source, map);
    auto& from = static_cast<const SpineSlotCtrl&>(source);
    atlasAsset = from.atlasAsset;
    inheritProperties = from.inheritProperties;
    attachments = from.attachments;
}

void SpineSlotCtrl::Refresh(const std::map<std::string, std::string>& dic) {
    // Each call replaces the whole request list, but slots dressed by an earlier call and missing
    // from `dic` keep their attachment.
    attachments.clear();
    for (auto& [slot, region] : dic) attachments.emplace_back(slot, region);
    SkeletonPlayer* renderer = skeletonRenderer.get();
    if (renderer && renderer->valid()) Apply(*renderer);
}

void SpineSlotCtrl::Apply(SkeletonPlayer& renderer) {
    if (!enabled()) return;
    atlas = atlasAsset ? atlasAsset->GetAtlas() : nullptr;
    if (!atlas) return;
    Skeleton& skeleton = *renderer.skeleton();
    float s = skeleton.data().scale;
    for (const SlotRegionPair& pair : attachments) {
        SkeletonSlot* slot = skeleton.FindSlot(pair.slot);
        if (!slot) continue;
        std::shared_ptr<const SkeletonAtlasRegion> region = atlas->FindRegion(pair.region);
        if (!region)
            slot->SetAttachment(nullptr);
        else if (slot->attachment() && inheritProperties)
            slot->SetAttachment(slot->attachment()->RemappedCopy(region, true, s));
        else
            slot->SetAttachment(SkeletonRegionAttachment::FromRegion(region, region->name, s, 0));
    }
}
