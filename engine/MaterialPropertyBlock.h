#pragma once
// Property values that a renderer lays over its material when it draws, without making a
// material of its own. A renderer keeps a copy of the block it is given.
#include <string>
#include <vector>

#include "engine/MaterialProperties.h"

namespace VornEngine {

class MaterialPropertyBlock {
public:
    void SetColor(const std::string& name, Color v) { props_.colors[name] = v; }
    void SetFloat(const std::string& name, float v) { props_.floats[name] = v; }
    void SetFloatArray(const std::string& name, std::vector<float> v) {
        props_.floatArrays[name] = std::move(v);
    }
    void SetVector(const std::string& name, Vector4 v) { props_.vectors[name] = v; }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> v) {
        props_.textures[name] = std::move(v);
    }

    // Values never set read as white, 0, an empty array, zero and nullptr.
    Color GetColor(const std::string& name) const {
        auto* v = MaterialProperties::Find(props_.colors, name);
        return v ? *v : Color{};
    }
    float GetFloat(const std::string& name) const {
        auto* v = MaterialProperties::Find(props_.floats, name);
        return v ? *v : 0.0f;
    }
    std::vector<float> GetFloatArray(const std::string& name) const {
        auto* v = MaterialProperties::Find(props_.floatArrays, name);
        return v ? *v : std::vector<float>{};
    }
    Vector4 GetVector(const std::string& name) const {
        auto* v = MaterialProperties::Find(props_.vectors, name);
        return v ? *v : Vector4{};
    }
    std::shared_ptr<Texture> GetTexture(const std::string& name) const {
        auto* v = MaterialProperties::Find(props_.textures, name);
        return v ? *v : nullptr;
    }

    bool isEmpty() const { return props_.empty(); }
    void Clear() { props_.clear(); }
    const MaterialProperties& properties() const { return props_; }

private:
    MaterialProperties props_;
};

}  // namespace VornEngine
