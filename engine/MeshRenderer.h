#pragma once
// Draws the mesh of the object's MeshFilter with the renderer's material.
#include "engine/Renderer.h"

namespace VornEngine {

class MeshRenderer : public Renderer {};

}  // namespace VornEngine
