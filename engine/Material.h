#pragma once
// A material: the shader it draws with and its property values (colours, floats, float arrays,
// vectors, textures). A material from a bundle keeps its stored properties as text as well, and
// reads each number as a float and each array of three or four numbers as a colour and a vector.
// Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Asset.h"
#include "engine/AssetPayload.h"
#include "engine/MaterialProperties.h"

namespace VornEngine {

class Shader;

class Material : public Asset {
public:
    Material(std::string name, MaterialData data);
    // A material drawing with `shader`, named after it (an empty name without one).
    explicit Material(std::shared_ptr<Shader> shader);

    // A new material with this one's name, shader and values.
    std::shared_ptr<Material> Copy() const;

    // The shader set, else the one registered under the shader's name (nullptr when none is).
    std::shared_ptr<Shader> shader() const;
    const std::string& shaderName() const { return shaderName_; }
    void SetShader(std::shared_ptr<Shader> shader);

    // The stored properties as text, in stored order.
    const std::vector<std::pair<std::string, std::string>>& properties() const { return stored_; }
    // The first stored property of that name, or nullptr.
    const std::string* GetProperty(std::string_view name) const;

    void SetColor(const std::string& name, Color v) { values_.colors[name] = v; }
    void SetFloat(const std::string& name, float v) { values_.floats[name] = v; }
    void SetFloatArray(const std::string& name, std::vector<float> v) {
        values_.floatArrays[name] = std::move(v);
    }
    void SetVector(const std::string& name, Vector4 v) { values_.vectors[name] = v; }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> v) {
        values_.textures[name] = std::move(v);
    }
    // Values never set read as white, 0, an empty array, zero and nullptr.
    Color GetColor(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    std::vector<float> GetFloatArray(const std::string& name) const;
    Vector4 GetVector(const std::string& name) const;
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    bool HasColor(const std::string& name) const { return values_.colors.count(name) != 0; }
    bool HasFloat(const std::string& name) const { return values_.floats.count(name) != 0; }
    bool HasVector(const std::string& name) const { return values_.vectors.count(name) != 0; }
    bool HasTexture(const std::string& name) const { return values_.textures.count(name) != 0; }

    // "_MainTex" and "_Color".
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }

    const MaterialProperties& values() const { return values_; }

private:
    std::string shaderName_;
    std::shared_ptr<Shader> shader_;
    std::vector<std::pair<std::string, std::string>> stored_;
    MaterialProperties values_;
};

}  // namespace VornEngine
