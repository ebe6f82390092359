#pragma once
// An orthographic camera: it looks down -z from its object's position, `orthographicSize` world
// units from the centre to the top edge, and renders into a frame buffer of its pixel size (its
// target texture's, else the screen's), 8-bit, or float when it allows high dynamic range and
// the device supports it. Command lists attached to a stage are replayed there every frame.
// Components on the camera's object that implement CameraHook are called before it renders.
// Cameras render in order of `depth`; the compositor (Compositor.h) drives them.
// Main thread only.
#include <memory>
#include <vector>

#include "engine/CloneMap.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/RenderTexture.h"
#include "engine/Vector.h"

namespace VornEngine {

class Camera;
class CommandList;

// Implemented by a component that wants to act before its object's camera renders. An
// exception it throws is logged and the frame goes on.
class CameraHook {
public:
    virtual ~CameraHook() = default;
    virtual void OnPreRender(Camera& camera) = 0;
};

enum class CameraClearFlags { SolidColor = 2, Depth = 3, Nothing = 4 };
enum class CameraEvent { BeforeForwardAlpha = 0 };

class Camera : public Component {
public:
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0, 0, 0, 1};
    float orthographicSize = 5;
    float depth = 0;
    bool allowHDR = false;
    std::shared_ptr<RenderTexture> targetTexture;

    int pixelWidth() const;
    int pixelHeight() const;
    // High dynamic range is used: allowed here and supported by the device.
    bool hdr() const;

    // World point to target pixels (x right, y down from the top-left corner).
    Vector2 WorldToPixel(Vector3 world) const;
    // World units per pixel is 2 * orthographicSize / pixelHeight; this is its inverse.
    float pixelsPerUnit() const;

    void AddCommandBuffer(CameraEvent stage, std::shared_ptr<CommandList> list);
    // Every attachment of `list` at the stage.
    void RemoveCommandBuffer(CameraEvent stage, const std::shared_ptr<CommandList>& list);
    void RemoveCommandBuffers(CameraEvent stage);
    std::vector<std::shared_ptr<CommandList>> GetCommandBuffers(CameraEvent stage) const;
    int commandBufferCount() const { return static_cast<int>(lists_.size()); }

    // The frame buffer of the last render (nullptr before the first).
    const std::shared_ptr<RenderTexture>& renderTarget() const { return target_; }

    // The first enabled camera, by depth then by when it was enabled; nullptr without one.
    static Camera* main();
    // Enabled cameras in rendering order.
    static std::vector<Camera*> allCameras();
    // Whether the device supports float targets (true unless a test says otherwise).
    static bool SupportsHdr();
    static void SetSupportsHdr(bool supported);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void CopyFrom(const Component& source, const CloneMap& map) override;

private:
    friend class Compositor;
    std::vector<std::pair<CameraEvent, std::shared_ptr<CommandList>>> lists_;
    std::shared_ptr<RenderTexture> target_;
    bool ownsTarget_ = false;  // target_ was made for this camera, not its target texture
};

}  // namespace VornEngine
