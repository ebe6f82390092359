#pragma once
// Recolours a particle system for the scripts: SetParticColor sets the start colour of
// `_particleSystem`'s main settings, so the particles it emits from then on take that colour;
// those already alive keep theirs. Without a system (none set, or destroyed) it does nothing.
// Derives from the component base. Main thread only.
#include "engine/CloneMap.h"
#include "engine/Component.h"
#include "engine/ParticleSystem.h"

class ParticleController : public VornEngine::Component {
public:
    VornEngine::Handle<VornEngine::ParticleSystem> _particleSystem;

    void SetParticColor(float r, float g, float b, float a);

protected:
    void CopyFrom(const VornEngine::Component& source, const VornEngine::CloneMap& map) override;
};
