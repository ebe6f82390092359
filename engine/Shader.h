#pragma once
// A software shader known by name, and the global shader values that every material sees:
// vectors and textures set by name. A draw binds the shader once (Bind reads the properties it
// needs into a ShadeState: the property block first, then the material, then the globals), then
// the rasteriser calls Shade for every covered pixel. The base class is an unlit textured shader:
// "_MainTex" (or the draw's own texture) times "_Color" times the vertex colour. Blit draws a whole
// target with the shader, its "_MainTex" being the source.
// The registry and the globals are process-wide, main thread only; Reset forgets both.
#include <map>
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Rasteriser.h"
#include "engine/Vector.h"

namespace VornEngine {

class Material;
class MaterialPropertyBlock;
class Texture;

// Resolves a property by name: block, material, then (vectors and textures) the globals.
class PropertyLookup {
public:
    PropertyLookup(const Material* material, const MaterialPropertyBlock* block)
        : material_(material), block_(block) {}
    Color GetColor(const std::string& name, Color fallback) const;
    float GetFloat(const std::string& name, float fallback) const;
    Vector4 GetVector(const std::string& name, Vector4 fallback) const;
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;

private:
    const Material* material_;
    const MaterialPropertyBlock* block_;
};

// What a bound shader reads per pixel. The textures are kept alive while the draw runs.
struct ShadeState {
    Sampler main;
    Sampler second;
    Color tint{1, 1, 1, 1};
    float alpha = 1;
    Vector4 offsets;
    std::shared_ptr<Texture> keepMain, keepSecond;
};

class Shader {
public:
    // Queues below 2500 are opaque (drawn first, not blended); the rest are transparent.
    static constexpr int kTransparentQueue = 3000;
    explicit Shader(std::string name, int renderQueue = kTransparentQueue)
        : name_(std::move(name)), renderQueue_(renderQueue) {}
    virtual ~Shader() = default;
    const std::string& name() const { return name_; }
    int renderQueue() const { return renderQueue_; }
    bool transparent() const { return renderQueue_ >= 2500; }

    // `drawTexture` is what the drawn thing brings (a sprite's texture, a font's glyphs); a
    // "_MainTex" property wins over it.
    virtual void Bind(const PropertyLookup& props, const Sampler& drawTexture, ShadeState& state) const;
    virtual Color Shade(const ShadeState& state, const Fragment& f) const;
    // Every pixel of `target` shaded at its centre (uv over the whole target, vertex colour
    // white) and written, not blended.
    virtual void Blit(const ShadeState& state, FrameBuffer& target) const;

    // The shader registered under `name`, or nullptr.
    static std::shared_ptr<Shader> Find(const std::string& name);
    // Registers `shader` under its name, replacing one registered before.
    static void Register(std::shared_ptr<Shader> shader);
    static void Unregister(const std::string& name);

    static void SetGlobalVector(const std::string& name, Vector4 value);
    // (0, 0, 0, 0) for a vector never set.
    static Vector4 GetGlobalVector(const std::string& name);
    static bool HasGlobalVector(const std::string& name);
    static void SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> texture);
    static std::shared_ptr<Texture> GetGlobalTexture(const std::string& name);

    static void Reset();

protected:
    // Binds "_MainTex" (else `drawTexture`) as the main sampler.
    static void BindMain(const PropertyLookup& props, const Sampler& drawTexture, ShadeState& state);

private:
    std::string name_;
    int renderQueue_;
};

}  // namespace VornEngine
