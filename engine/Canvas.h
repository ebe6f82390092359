#pragma once
// The root of a UI tree drawn over the screen. A root canvas (one without a canvas above it)
// covers the screen: its rectangle is the screen's size in canvas units, centred on the screen,
// and its scale is the scale factor, so that world space below it is screen pixels. The scale
// factor comes from a UiScaler on the same object (1 without one). Canvases with a higher sort
// order are on top (drawn later, hit first). The UI layer refreshes every root canvas at the start
// of each frame's input pass and before the layout pass; Refresh does it at once.
// Main thread only.
#include <vector>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace VornEngine {

class Camera;
class RectTransform;
class Transform;

class Canvas : public Component {
public:
    // Overlay canvases are drawn over the screen after every camera; a camera canvas is drawn by
    // its worldCamera with that camera's transparent geometry (as an overlay without one).
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

    int sortOrder = 0;
    bool pixelPerfect = false;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> worldCamera;

    // Screen pixels per canvas unit; always finite and above zero.
    float scaleFactor() const;
    // True when no canvas lies above this one.
    bool isRootCanvas() const;
    RectTransform* rectTransform() const;

    // Screen pixels to a point in the canvas's local space (origin at its centre), and back.
    Vector2 ScreenToCanvasPoint(Vector2 screen) const;
    Vector2 CanvasToScreenPoint(Vector2 local) const;
    // Lengths: pixels to canvas units and back.
    float PixelsToUnits(float pixels) const { return pixels / scaleFactor(); }
    float UnitsToPixels(float units) const { return units * scaleFactor(); }

    // A point in an element's local space snapped to whole screen pixels when the canvas is
    // pixel perfect; unchanged otherwise (or when the element's placement cannot be inverted).
    Vector2 PixelAdjustPoint(Vector2 point, const Transform& element) const;

    // Lays a root canvas over the screen now; nothing for a nested one.
    void Refresh();

    // The enabled root canvases, topmost first (higher sort order, then later in the hierarchy).
    static std::vector<Canvas*> RootCanvasesTopmostFirst();
    // Refreshes the enabled canvases, found in a list they keep themselves on while enabled, so
    // that a frame does not walk every loaded object.
    static void RefreshAll();
    // Forgets every canvas (engine reset).
    static void Reset();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void CopyFrom(const Component& source, const CloneMap& map) override;
};

}  // namespace VornEngine
