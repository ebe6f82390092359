#pragma once
// Holds the mesh that the renderer on the same object draws.
#include <memory>

#include "engine/CloneMap.h"
#include "engine/Component.h"
#include "engine/Mesh.h"

namespace VornEngine {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;

protected:
    void CopyFrom(const Component& source, const CloneMap& map) override {
        Component::CopyFrom(source, map);
        mesh = static_cast<const MeshFilter&>(source).mesh;
    }
};

}  // namespace VornEngine
