#include "engine/Shader.h"

#include "engine/Material.h"
#include "engine/MaterialPropertyBlock.h"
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

namespace VornEngine {

Color PropertyLookup::GetColor(const std::string& name, Color fallback) const {
    if (block_)
        if (auto* v = MaterialProperties::Find(block_->properties().colors, name)) return *v;
    if (material_)
        if (auto* v = MaterialProperties::Find(material_->values().colors, name)) return *v;
    return fallback;
}

float PropertyLookup::GetFloat(const std::string& name, float fallback) const {
    if (block_)
        if (auto* v = MaterialProperties::Find(block_->properties().floats, name)) return *v;
    if (material_)
        if (auto* v = MaterialProperties::Find(material_->values().floats, name)) return *v;
    return fallback;
}

Vector4 PropertyLookup::GetVector(const std::string& name, Vector4 fallback) const {
    if (block_)
        if (auto* v = MaterialProperties::Find(block_->properties().vectors, name)) return *v;
    if (material_)
        if (auto* v = MaterialProperties::Find(material_->values().vectors, name)) return *v;
    return Shader::HasGlobalVector(name) ? Shader::GetGlobalVector(name) : fallback;
}

std::shared_ptr<Texture> PropertyLookup::GetTexture(const std::string& name) const {
    if (block_)
        if (auto* v = MaterialProperties::Find(block_->properties().textures, name)) return *v;
    if (material_)
        if (auto* v = MaterialProperties::Find(material_->values().textures, name)) return *v;
    return Shader::GetGlobalTexture(name);
}

void Shader::BindMain(const PropertyLookup& props, const Sampler& drawTexture, ShadeState& state) {
    if (auto t = props.GetTexture("_MainTex")) {
        state.main = Sampler::Of(t.get());
        state.keepMain = std::move(t);
    } else {
        state.main = drawTexture;
    }
}

void Shader::Bind(const PropertyLookup& props, const Sampler& drawTexture, ShadeState& state) const {
    BindMain(props, drawTexture, state);
    state.tint = props.GetColor("_Color", {1, 1, 1, 1});
}

Color Shader::Shade(const ShadeState& state, const Fragment& f) const {
    return state.main.Sample(f.uv.x, f.uv.y) * state.tint * f.color;
}

void Shader::Blit(const ShadeState& state, FrameBuffer& target) const {
    const int w = target.width(), h = target.height();
    Fragment f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            f.x = x;
            f.y = y;
            f.uv = {(static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                    1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(h)};
            target.Set(x, y, Shade(state, f));
        }
}

}  // namespace VornEngine
