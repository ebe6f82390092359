/*
 * Counts down in Update and has MakeGhost clone the template, then fill the clone with the
 * skeleton's present look. Everything the after-image needs is handed over at that moment, so
 * later changes to the skeleton or these settings do not reach it.
 */
#include "scene/SpineGhostGenerate.h"

#include <climits>

#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Time.h"
#include "scene/SpineGhost.h"

using namespace VornEngine;

namespace Qel::UI {

// The scene references `ghost` and `parent` go through the clone map, while `material` is shared.
// The countdown is not copied, so a copy starts at 0 and makes its first after-image in its first
// generating frame.
void SpineGhostGenerate::CopyFrom(const Component& source, const CloneMap& map) {
    Component::CopyFrom(source, map);
    auto& from = static_cast<const SpineGhostGenerate&>(source);
    ghost = map.Map(from.ghost);
    material = from.material;
    isGenerate = from.isGenerate;
    durationTime = from.durationTime;
    intervalTime = from.intervalTime;
    color = from.color;
    parent = map.Map(from.parent);
    scale = from.scale;
}

void SpineGhostGenerate::Update() {
    if (!isGenerate) return;
    generateCD -= Time::deltaTime();
    if (generateCD > 0) return;
    if (!parent) parent = sceneObject()->parent();
    // Set afresh, not added to, so overshoot is dropped: with an interval of 0.1 and frames of
    // 0.04 an after-image comes every third frame, 0.12 apart. An interval of 0 makes one each
    // frame.
    generateCD = intervalTime;
    MakeGhost();
}

void SpineGhostGenerate::MakeGhost() {
    SceneObject* original = ghost.get();
    if (!original) return;
    Transform& self = transform();
    SceneObject* copy =
        SceneObject::Clone(original, parent.get(), self.position(), original->transform().rotation());
    if (!copy) return;
    copy->transform().localScale = scale;
    copy->transform().SetPosition(self.position());

    SceneObject* o = sceneObject();
    auto* mine = o->GetComponent<MeshRenderer>();
    if (auto* renderer = copy->GetComponent<MeshRenderer>(); renderer && mine) {
        renderer->sortingLayerName = mine->sortingLayerName;
        // INT_MIN is kept as it is because subtracting 1 would overflow, which is undefined for
        // signed integers.
        renderer->sortingOrder = mine->sortingOrder == INT_MIN ? INT_MIN : mine->sortingOrder - 1;
    }
    auto* filter = o->GetComponent<MeshFilter>();
    // The clone gets a mesh object of its own, so it keeps this pose while the skeleton animates
    // on. Without a source mesh it gets an empty one in place of the template's.
    if (auto* holder = copy->GetComponent<MeshFilter>())
        holder->mesh =
            filter && filter->mesh ? std::make_shared<Mesh>(*filter->mesh) : std::make_shared<Mesh>();
    if (auto* g = copy->GetComponent<SpineGhost>()) {
        g->durationTime = durationTime;
        g->color = color;
        // The shared material: reading it makes no instance of the skeleton's material.
        std::shared_ptr<Material> m = mine ? mine->sharedMaterial() : nullptr;
        g->texture = m ? m->mainTexture() : nullptr;
    }
}

}  // namespace Qel::UI
