#pragma once
// Draws the frame in software. Each enabled camera, in depth order, renders into its own RGBA
// frame buffer: its hooks are called, the buffer is cleared (or, without a solid clear, starts as
// the screen so far), opaque renderers are drawn, then the command lists attached before
// transparent geometry run, then transparent renderers and the camera's canvases. A camera
// without a target texture is then copied onto the screen. Overlay canvases are drawn over the
// screen last, then the overlay lines of this frame. Renderers are drawn by sorting layer, order
// in the layer, then further (larger z) first. UI elements are drawn in hierarchy order, clipped
// by the rectangle masks above them. Main thread only; RenderFrame runs when the player asks for
// frames, tests call it directly.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/FrameBuffer.h"
#include "engine/Rasteriser.h"
#include "engine/RenderTexture.h"
#include "engine/Vector.h"

namespace VornEngine {

class Camera;
class Canvas;
class CommandList;
class Material;
class SceneObject;
class Texture;

// Implemented by a component that puts lines on the overlay while the application is not
// playing; the compositor calls it on every active and enabled one before it draws the overlay.
class OverlayDrawer {
public:
    virtual ~OverlayDrawer() = default;
    virtual void OnDrawOverlay() = 0;
};

struct OverlayLine {
    Vector3 from, to;  // world space, drawn through the main camera
    Color color;
};

class Compositor {
public:
    static void RenderFrame();
    static void RenderCamera(Camera& camera);
    // Runs a command list as the camera's render would, on the camera's current frame buffer.
    static void Execute(const CommandList& list, Camera& camera);

    // The screen of the last frame: Screen::width() x Screen::height(), 8-bit.
    static const FrameBuffer& screen();
    // A named temporary of the command lists, or nullptr.
    static std::shared_ptr<RenderTexture> temporary(const std::string& name);

    // A scaled copy of `source` into `destination`, or, with a material, the whole destination
    // drawn with it (its "_MainTex" being the source). The destination becomes the active target.
    static void Blit(const std::shared_ptr<Texture>& source,
                     const std::shared_ptr<RenderTexture>& destination, const Material* material = nullptr);

    // Draws one canvas's tree into `target`, canvas world units (screen pixels) scaled by `scale`.
    static void DrawCanvas(Canvas& canvas, FrameBuffer& target, Vector2 scale);

    // Layer names in drawing order ("Default" first unless named); an unknown name sorts as "Default".
    static void SetSortingLayers(std::vector<std::string> names);

    // Lines for this frame's overlay; the list is emptied once it is drawn.
    static void AddOverlayLine(Vector3 from, Vector3 to, Color color);
    static const std::vector<OverlayLine>& overlayLines();
    // The object that overlay drawers treat as selected (none by default).
    static SceneObject* selected();
    static void SetSelected(SceneObject* object);

    // Writes the screen as a PNG file; false with `error` set when it cannot.
    static bool WritePng(const std::string& path, std::string& error);

    // Forgets the screen, the temporaries, the overlay and the sorting layers.
    static void Reset();
};

}  // namespace VornEngine
