#pragma once
// Base of the components that draw: the material, its place in the sorting (layer name, then
// order within the layer) and a property block laid over the material when drawing.
// `sharedMaterial` reads the material as it is, shared with whoever else uses it; `material()`
// gives the renderer's own instance, a copy of the shared one made on first use (a material with
// no shader when there is none) and owned by the renderer until it goes.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/CloneMap.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/MaterialPropertyBlock.h"

namespace VornEngine {

struct Mesh;

class Texture;

// What a renderer draws this frame: triangles over world-space positions, with texture
// coordinates and colours (each empty or one per position) and the texture the drawn thing
// brings of its own (a sprite's).
struct RendererGeometry {
    std::vector<Vector3> positions;
    std::vector<Vector2> uv, uv2;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
    std::shared_ptr<Texture> texture;
    void Clear() {
        positions.clear();
        uv.clear();
        uv2.clear();
        colors.clear();
        indices.clear();
        texture.reset();
    }
};

// Enabled renderers keep themselves on a list that the compositor draws from; an override of
// OnEnable, OnDisable or OnDestroy calls this class's.
class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    // Uses `m` as it is; the next material() copies it.
    void SetSharedMaterial(std::shared_ptr<Material> m) {
        material_ = std::move(m);
        ownsInstance_ = false;
    }
    const std::shared_ptr<Material>& material() {
        if (!ownsInstance_) {
            material_ = material_ ? material_->Copy() : std::make_shared<Material>(nullptr);
            ownsInstance_ = true;
        }
        return material_;
    }
    // Takes `m` as the renderer's own material (no copy).
    void SetMaterial(std::shared_ptr<Material> m) {
        material_ = std::move(m);
        ownsInstance_ = material_ != nullptr;
    }
    bool hasInstance() const { return ownsInstance_; }

    // The renderer keeps a copy; nullptr clears it.
    void SetPropertyBlock(const MaterialPropertyBlock* block) {
        if (block)
            propertyBlock_ = *block;
        else
            propertyBlock_.Clear();
    }
    // Fills `out` with a copy of the block in use.
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = propertyBlock_; }
    bool HasPropertyBlock() const { return !propertyBlock_.isEmpty(); }
    const MaterialPropertyBlock& propertyBlock() const { return propertyBlock_; }

    // Fills `out` (cleared) with what to draw; false for nothing. The base draws nothing.
    virtual bool BuildGeometry(RendererGeometry& out) const {
        out.Clear();
        return false;
    }
    // The material drawn with: the renderer's material unless a subclass substitutes another.
    virtual std::shared_ptr<Material> drawMaterial() const { return material_; }

    // The enabled renderers, in the order they were enabled.
    static const std::vector<Renderer*>& enabledRenderers();

protected:
    // BuildGeometry of a mesh drawn where this renderer's object is: false for no mesh or one
    // whose triangles are empty or name missing vertices.
    bool BuildMeshGeometry(const Mesh* mesh, RendererGeometry& out) const;
    void OnEnable() override;
    void OnDisable() override;
    void CopyFrom(const Component& source, const CloneMap& map) override {
        Component::CopyFrom(source, map);
        auto& from = static_cast<const Renderer&>(source);
        sortingLayerName = from.sortingLayerName;
        sortingOrder = from.sortingOrder;
        ownsInstance_ = from.ownsInstance_ && from.material_;
        material_ = ownsInstance_ ? from.material_->Copy() : from.material_;
        propertyBlock_ = from.propertyBlock_;
    }
    void OnDestroy() override;

private:
    std::shared_ptr<Material> material_;
    bool ownsInstance_ = false;
    MaterialPropertyBlock propertyBlock_;
};

}  // namespace VornEngine
