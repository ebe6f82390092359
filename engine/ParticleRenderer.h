#pragma once
// Draws the particles of the particle system on its object with the renderer's material, in the
// renderer's place in the sorting. Headless: nothing is drawn; the material, sorting and property
// block are kept as Renderer keeps them.
#include "engine/Renderer.h"

namespace VornEngine {

class ParticleRenderer : public Renderer {};

}  // namespace VornEngine
