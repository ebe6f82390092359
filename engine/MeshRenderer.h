#pragma once
// Draws the mesh of the object's MeshFilter with the renderer's material, placed by the object's
// transform; a mesh whose triangles do not fit its vertices draws nothing.
#include "engine/Renderer.h"

namespace VornEngine {

class MeshRenderer : public Renderer {
public:
    bool BuildGeometry(RendererGeometry& out) const override;
};

}  // namespace VornEngine
