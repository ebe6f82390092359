#include "engine/Shader.h"

#include "engine/Texture.h"

namespace VornEngine {

namespace {

struct Globals {
    std::map<std::string, std::shared_ptr<Shader>> shaders;
    std::map<std::string, Vector4> vectors;
    std::map<std::string, std::shared_ptr<Texture>> textures;
};

Globals& TheGlobals() {
    static Globals g;
    return g;
}

}  // namespace

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    auto& shaders = TheGlobals().shaders;
    auto it = shaders.find(name);
    return it == shaders.end() ? nullptr : it->second;
}

void Shader::Register(std::shared_ptr<Shader> shader) {
    if (!shader) return;
    std::string name = shader->name();
    TheGlobals().shaders[name] = std::move(shader);
}

void Shader::Unregister(const std::string& name) {
    TheGlobals().shaders.erase(name);
}

void Shader::SetGlobalVector(const std::string& name, Vector4 value) {
    TheGlobals().vectors[name] = value;
}

Vector4 Shader::GetGlobalVector(const std::string& name) {
    auto& vectors = TheGlobals().vectors;
    auto it = vectors.find(name);
    return it == vectors.end() ? Vector4{} : it->second;
}

bool Shader::HasGlobalVector(const std::string& name) {
    return TheGlobals().vectors.count(name) != 0;
}

void Shader::SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    TheGlobals().textures[name] = std::move(texture);
}

std::shared_ptr<Texture> Shader::GetGlobalTexture(const std::string& name) {
    auto& textures = TheGlobals().textures;
    auto it = textures.find(name);
    return it == textures.end() ? nullptr : it->second;
}

void Shader::Reset() {
    Globals& g = TheGlobals();
    g.shaders.clear();
    g.vectors.clear();
    g.textures.clear();
}

}  // namespace VornEngine
