/*
 * Ages one after-image, fades it through its material and finally destroys its object. The age
 * grows before the alpha is worked out, so the first frame already shows slightly less than full
 * alpha.
 */
#include "scene/SpineGhost.h"

#include <algorithm>

#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

using namespace VornEngine;

namespace Qel::UI {

// start_time is not copied: a copy begins its own life at 0.
void SpineGhost::CopyFrom(const Component& source, const CloneMap& map) {
    Component::CopyFrom(source, map);
    auto& from = static_cast<const SpineGhost&>(source);
    durationTime = from.durationTime;
    texture = from.texture;
    color = from.color;
}

void SpineGhost::Update() {
    start_time += Time::deltaTime();
    if (auto* renderer = sceneObject()->GetComponent<MeshRenderer>()) {
        const std::shared_ptr<Material>& m = renderer->material();
        if (m->HasColor("_Color")) {
            // With a durationTime of 0.5 and 0.1 elapsed the alpha is 0.8. It replaces whatever
            // alpha `color` was given.
            float left = durationTime > 0 ? (durationTime - start_time) / durationTime : 0;
            color.a = std::clamp(left, 0.0f, 1.0f);
            m->SetColor("_Color", color);
        }
        m->SetTexture("_MainTex", texture);
    }
    if (!(durationTime > 0) || start_time >= durationTime) Object::Destroy(sceneObject());
}

}  // namespace Qel::UI
