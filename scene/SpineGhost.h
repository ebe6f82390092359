#pragma once
// One after-image: every frame it adds the frame time to `start_time`, sets the alpha of `color`
// to the part of its life that is left, (durationTime - start_time) / durationTime within 0 and
// 1, and writes it to "_Color" of its MeshRenderer's own material when the material has that
// colour, sets the material's "_MainTex" to `texture`, and destroys its object once `start_time`
// reaches `durationTime` (a `durationTime` of 0 or less, or not a number, in its first frame);
// its mesh copy and material instance go with the object. Runs in Update, main thread.
#include <memory>

#include "engine/Color.h"
#include "engine/Component.h"

namespace VornEngine {
class Texture;
}

namespace Qel::UI {

class SpineGhost : public VornEngine::Component {
public:
    float durationTime = 1;
    std::shared_ptr<VornEngine::Texture> texture;
    VornEngine::Color color;

    float startTime() const { return start_time; }

protected:
    void Update() override;
    void CopyFrom(const VornEngine::Component& source, const VornEngine::CloneMap& map) override;

private:
    float start_time = 0;
};

}  // namespace Qel::UI
