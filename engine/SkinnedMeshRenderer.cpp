#include "engine/SkinnedMeshRenderer.h"

#include "engine/SceneObject.h"

namespace VornEngine {

bool SkinnedMeshRenderer::BuildGeometry(RendererGeometry& out) const {
    out.Clear();
    if (!sharedMesh) return false;
    const Mesh& mesh = *sharedMesh;
    if (!mesh.TrianglesValid() || mesh.triangles.empty()) return false;
    const size_t n = mesh.vertices.size();
    out.positions.reserve(n);
    for (const Vector3& v : mesh.vertices) out.positions.push_back(transform().TransformPoint(v));
    if (mesh.uv.size() == n) out.uv = mesh.uv;
    if (mesh.uv2.size() == n) out.uv2 = mesh.uv2;
    if (mesh.colors.size() == n) out.colors = mesh.colors;
    out.indices.assign(mesh.triangles.begin(), mesh.triangles.end());
    return true;
}

}  // namespace VornEngine
