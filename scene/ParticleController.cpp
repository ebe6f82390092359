/*
 * Passes a colour from the scripts to the linked particle system.
 */
#include "scene/ParticleController.h"

void ParticleController::SetParticColor(float r, float g, float b, float a) {
    if (VornEngine::ParticleSystem* system = _particleSystem.get()) system->main.startColor = {r, g, b, a};
}

void ParticleController::CopyFrom(const VornEngine::Component& source, const VornEngine::CloneMap& map) {
    Component::CopyFrom(source, map);
    // The handle goes through the clone map instead of being copied as it stands.
    _particleSystem = map.Map(static_cast<const ParticleController&>(source)._particleSystem);
}
