#pragma once
// Blurred copies of what its camera has drawn so far, for UI materials to sample: before the
// camera's transparent geometry, every frame, the screen is copied at full, half, quarter and
// eighth size (at least 1 x 1 each), each copy blurred once horizontally and once vertically
// with the blur shader, and published as the global textures "_GrabBlurTexture_0" to "_3".
// The component records that command list once, attaches it to the camera on its object, and
// records it again when the screen's size changes; disabling removes it. Without the shader
// "UI/UIRT2Shader" initialisation throws a MissingReferenceException, before every render.
// Main thread only; the engine and the camera drive it.
#include <memory>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/RenderTexture.h"
#include "engine/Vector.h"

namespace VornEngine {
class CommandList;
class Material;
class Shader;
}  // namespace VornEngine

class UIRT2Shader : public VornEngine::Component, public VornEngine::CameraHook {
public:
    static constexpr const char* kShaderName = "UI/UIRT2Shader";

    bool Initialized() const { return _CommandBuffer != nullptr; }
    void Cleanup();

    const std::shared_ptr<VornEngine::CommandList>& commandBuffer() const { return _CommandBuffer; }
    VornEngine::Vector2 screenResolution() const { return _ScreenResolution; }
    VornEngine::RenderTextureFormat textureFormat() const { return _TextureFormat; }
    const std::shared_ptr<VornEngine::Material>& material() const { return _Material; }

    void OnPreRender(VornEngine::Camera& camera) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Initialize();

    std::shared_ptr<VornEngine::Shader> _Shader;
    std::shared_ptr<VornEngine::Material> _Material;
    VornEngine::Handle<VornEngine::Camera> _Camera;
    std::shared_ptr<VornEngine::CommandList> _CommandBuffer;
    VornEngine::Vector2 _ScreenResolution{0, 0};
    VornEngine::RenderTextureFormat _TextureFormat = VornEngine::RenderTextureFormat::Default;
};
