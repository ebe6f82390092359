#pragma once
// Draws the mesh of the object's MeshFilter with the renderer's own material instance: the
// shader's name and the float properties set on it (headless: stored, not drawn).
#include <map>
#include <memory>
#include <string>

#include "engine/CloneMap.h"
#include "engine/Component.h"

namespace VornEngine {

class MaterialInstance {
public:
    std::string shader;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    // 0 for a property never set.
    float GetFloat(const std::string& name) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? 0 : it->second;
    }
    bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }

private:
    std::map<std::string, float> floats_;
};

class MeshRenderer : public Component {
public:
    // The renderer's own instance, made on first use.
    MaterialInstance* material() {
        if (!material_) material_ = std::make_shared<MaterialInstance>();
        return material_.get();
    }

protected:
    void CopyFrom(const Component& source, const CloneMap& map) override {
        Component::CopyFrom(source, map);
        auto& from = static_cast<const MeshRenderer&>(source);
        if (from.material_) material_ = std::make_shared<MaterialInstance>(*from.material_);
    }

private:
    std::shared_ptr<MaterialInstance> material_;
};

}  // namespace VornEngine
