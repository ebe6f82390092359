#pragma once
// Leaves fading after-images behind the skeleton on its object. While `isGenerate` holds it
// counts `generateCD` down by the frame time and, each time it reaches 0, makes one after-image
// (at most one a frame) and starts again from `intervalTime`: a copy of the `ghost` template
// under `parent` (its own parent when unset, then stored there) at this object's world position
// and `scale`, drawn just behind the skeleton (its sorting layer, its order minus 1) with a copy
// of the skeleton's mesh of that moment; its SpineGhost gets `durationTime`, `color` and the
// texture "_MainTex" of the skeleton's material, and fades it and destroys it. Nothing else
// tracks the after-images. Runs in Update, main thread.
#include <memory>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "engine/Vector.h"

namespace VornEngine {
class Material;
}

namespace Qel::UI {

class SpineGhostGenerate : public VornEngine::Component {
public:
    // Template of one after-image: a MeshRenderer, a MeshFilter and a SpineGhost.
    VornEngine::Handle<VornEngine::SceneObject> ghost;
    std::shared_ptr<VornEngine::Material> material;  // not read
    bool isGenerate = false;
    float durationTime = 0.5f;
    float intervalTime = 0.1f;
    VornEngine::Color color;
    VornEngine::Handle<VornEngine::SceneObject> parent;
    VornEngine::Vector3 scale{1, 1, 1};

protected:
    void Update() override;
    void CopyFrom(const VornEngine::Component& source, const VornEngine::CloneMap& map) override;

private:
    void MakeGhost();

    float generateCD = 0;
};

}  // namespace Qel::UI
