/*
 * Builds the drawn geometry straight from the shared mesh, passing null when none is set.
 */
#include "engine/SkinnedMeshRenderer.h"

#include "engine/SceneObject.h"

namespace VornEngine {

bool SkinnedMeshRenderer::BuildGeometry(RendererGeometry& out) const {
    return BuildMeshGeometry(sharedMesh.get(), out);
}

}  // namespace VornEngine
