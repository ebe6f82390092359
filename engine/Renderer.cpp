/*
 * Keeps the list of enabled renderers and turns meshes into world-space geometry. The list holds
 * raw pointers, so both disabling and destruction remove the renderer; removing one that is absent
 * does nothing.
 */
#include "engine/Renderer.h"

#include <algorithm>

#include "engine/Mesh.h"
#include "engine/Transform.h"

namespace VornEngine {

namespace {

std::vector<Renderer*>& Enabled() {
    static std::vector<Renderer*> list;
    return list;
}

void Forget(Renderer* r) {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), r), list.end());
}

}  // namespace

const std::vector<Renderer*>& Renderer::enabledRenderers() {
    return Enabled();
}

void Renderer::OnEnable() {
    // The search keeps a repeated enable from listing, and so drawing, the renderer twice.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Renderer::OnDisable() {
    Forget(this);
}

void Renderer::OnDestroy() {
    Forget(this);
    material_.reset();
    ownsInstance_ = false;
}

bool Renderer::BuildMeshGeometry(const Mesh* mesh, RendererGeometry& out) const {
    out.Clear();
    if (!mesh || !mesh->TrianglesValid() || mesh->triangles.empty()) return false;
    const size_t n = mesh->vertices.size();
    out.positions.reserve(n);
    for (const Vector3& v : mesh->vertices) out.positions.push_back(transform().TransformPoint(v));
    // An attribute array whose length differs from the vertex count is left out, keeping the rule
    // that each is empty or one per position.
    if (mesh->uv.size() == n) out.uv = mesh->uv;
    if (mesh->uv2.size() == n) out.uv2 = mesh->uv2;
    if (mesh->colors.size() == n) out.colors = mesh->colors;
    out.indices.assign(mesh->triangles.begin(), mesh->triangles.end());
    return true;
}

}  // namespace VornEngine
