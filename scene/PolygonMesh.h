#pragma once
// A filled polygon through marker objects: refresh_polygon (also run when the component starts)
// builds a fan around this object's origin through the markers' local positions in the order of
// `pos`, every vertex in `color`, and hands it to the object's MeshFilter; with a
// `sortingLayerName` it also gives the object's MeshRenderer that layer and `sortingOrder`.
// No markers give an empty mesh; one marker a degenerate triangle. A missing or destroyed
// marker is logged and the mesh stays as it was. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"

class PolygonMesh : public VornEngine::Component {
public:
    std::vector<VornEngine::Handle<VornEngine::SceneObject>> pos;  // corner markers, in order
    std::string sortingLayerName;                                  // none leaves the renderer's
    int32_t sortingOrder = 0;                                      // applied only with a layer name
    VornEngine::Color color;

    void refresh_polygon();
    // A new list holding the entries of `pos` in order.
    std::vector<VornEngine::Handle<VornEngine::SceneObject>> GetPosList() const { return pos; }

protected:
    void Start() override { refresh_polygon(); }
    void CopyFrom(const VornEngine::Component& source, const VornEngine::CloneMap& map) override;
};
