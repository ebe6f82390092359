/*
 * Passes the mesh of the object's MeshFilter to BuildMeshGeometry, or null when there is no filter
 * or no mesh.
 */
#include "engine/MeshRenderer.h"

#include "engine/MeshFilter.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace VornEngine {

bool MeshRenderer::BuildGeometry(RendererGeometry& out) const {
    auto* filter = sceneObject()->GetComponent<MeshFilter>();
    return BuildMeshGeometry(filter ? filter->mesh.get() : nullptr, out);
}

}  // namespace VornEngine
