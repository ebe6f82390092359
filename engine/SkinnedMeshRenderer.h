#pragma once
// A renderer that holds the mesh it draws, `sharedMesh`, shared with whoever set it, placed by
// the object's transform. The mesh is drawn as it stands: no bone weights deform it. A mesh whose
// triangles do not fit its vertices draws nothing. BakeMesh copies it as drawn now. Main thread
// only.
#include <memory>

#include "engine/CloneMap.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"

namespace VornEngine {

class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;

    // Replaces `out` with a copy of the mesh (empty without one).
    void BakeMesh(Mesh& out) const { out = sharedMesh ? *sharedMesh : Mesh(); }
    bool BuildGeometry(RendererGeometry& out) const override;

protected:
    void CopyFrom(const Component& source, const CloneMap& map) override {
        Renderer::CopyFrom(source, map);
        sharedMesh = static_cast<const SkinnedMeshRenderer&>(source).sharedMesh;
    }
};

}  // namespace VornEngine
