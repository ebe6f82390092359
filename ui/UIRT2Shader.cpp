/*
 * Records the copy and blur commands once and keeps them attached to the camera until the screen's
 * size changes or the component stops. _CommandBuffer doubles as the initialised flag: Initialize
 * returns at once while it is set, and Cleanup clears it. Recording again is therefore Cleanup
 * followed by Initialize, as in OnEnable and OnPreRender.
 */
#include "ui/UIRT2Shader.h"

#include <algorithm>
#include <string>

#include "engine/CommandList.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/MissingReferenceException.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Shader.h"

using namespace VornEngine;

void UIRT2Shader::Cleanup() {
    if (!_CommandBuffer) return;
    if (Camera* camera = _Camera.get())
        camera->RemoveCommandBuffer(CameraEvent::BeforeForwardAlpha, _CommandBuffer);
    _CommandBuffer.reset();
    _Material.reset();
}

void UIRT2Shader::OnEnable() {
    Cleanup();
    try {
        Initialize();
    } catch (const std::exception& e) {
        Log::Exception(e.what());
    }
}

void UIRT2Shader::OnDisable() {
    Cleanup();
}

void UIRT2Shader::OnDestroy() {
    Cleanup();
    // Cleanup returns early without a command list, but Initialize may have made the material
    // before throwing for want of a camera; this line releases it in that case.
    _Material.reset();
}

void UIRT2Shader::OnPreRender(Camera&) {
    if (static_cast<float>(Screen::width()) != _ScreenResolution.x ||
        static_cast<float>(Screen::height()) != _ScreenResolution.y)
        Cleanup();
    Initialize();
}

void UIRT2Shader::Initialize() {
    if (_CommandBuffer) return;
    if (!_Shader) {
        _Shader = Shader::Find(kShaderName);
        if (!_Shader)
            throw MissingReferenceException(std::string("Unable to find required shader \"") + kShaderName +
                                            "\"");
    }
    if (!_Material) _Material = std::make_shared<Material>(_Shader);

    Camera* camera = sceneObject()->GetComponent<Camera>();
    _Camera = camera;
    if (!camera) throw MissingReferenceException("UIRT2Shader needs a camera on its object");
    _TextureFormat = camera->allowHDR && Camera::SupportsHdr() ? RenderTextureFormat::DefaultHDR
                                                               : RenderTextureFormat::Default;

    auto list = std::make_shared<CommandList>("Blur screen");
    const int w = std::max(Screen::width(), 0), h = std::max(Screen::height(), 0);
    const std::string copy = "_ScreenCopyTexture";
    // A 1920 x 1080 screen gives levels of 1920 x 1080, 960 x 540, 480 x 270 and 240 x 135.
    for (int i = 0; i < 4; ++i) {
        // Every level at least 1 x 1: no empty target, no infinite offset.
        const int lw = std::max(w >> i, 1), lh = std::max(h >> i, 1);
        const std::string temp1 = "_Grab" + std::to_string(i) + "_Temp1";
        const std::string temp2 = "_Grab" + std::to_string(i) + "_Temp2";
        list->GetTemporaryRT(copy, camera->pixelWidth(), camera->pixelHeight(), 0, FilterMode::Bilinear,
                             _TextureFormat);
        list->Blit(RenderTargetId::CameraTarget(), RenderTargetId::Temporary(copy));
        list->GetTemporaryRT(temp1, lw, lh, 0, FilterMode::Bilinear, _TextureFormat);
        list->GetTemporaryRT(temp2, lw, lh, 0, FilterMode::Bilinear, _TextureFormat);
        list->Blit(RenderTargetId::Temporary(copy), RenderTargetId::Temporary(temp1));
        // Released here so that the next level can take the same name for its own copy.
        list->ReleaseTemporaryRT(copy);
        // Two texels of this level as a fraction of its width: 2 / 960 at level 1 of a 1920-wide
        // screen. Commands run in order, so each offset holds for the blit after it: temp1 into
        // temp2, then back into temp1.
        list->SetGlobalVector("offsets", {2.0f / static_cast<float>(lw), 0, 0, 0});
        list->Blit(RenderTargetId::Temporary(temp1), RenderTargetId::Temporary(temp2), _Material);
        list->SetGlobalVector("offsets", {0, 2.0f / static_cast<float>(lh), 0, 0});
        list->Blit(RenderTargetId::Temporary(temp2), RenderTargetId::Temporary(temp1), _Material);
        list->SetGlobalTexture("_GrabBlurTexture_" + std::to_string(i), RenderTargetId::Temporary(temp1));
    }
    camera->AddCommandBuffer(CameraEvent::BeforeForwardAlpha, list);
    // Stored only after everything above has succeeded, so a throw leaves the component
    // uninitialised and the next OnPreRender tries again.
    _CommandBuffer = std::move(list);
    _ScreenResolution = {static_cast<float>(w), static_cast<float>(h)};
}
