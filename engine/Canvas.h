#pragma once
// The root of a UI tree. A root canvas (one without a canvas above it) in screen-overlay mode,
// or in screen-camera mode without a camera, covers the screen: its rectangle is the screen's
// size in canvas units, centred on the screen, and its scale is the scale factor, so that world
// space below it is screen pixels. In screen-camera mode with a camera it is placed the same way
// on the plane `planeDistance` in front of the camera, turned as the camera, so that the camera
// sees it over the whole screen; in world mode it stays where it is placed. The scale
// factor comes from a UiScaler on the same object (1 without one). Canvases with a higher sort
// order are on top (drawn later, hit first). The UI layer refreshes every root canvas at the start
// of each frame's input pass and before the layout pass; Refresh does it at once.
// Main thread only.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ray.h"
#include "engine/Vector.h"

namespace VornEngine {

class Camera;
class RectTransform;
class Transform;

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// What canvases and screen hit tests need of a camera: the ray from it through a screen point
// (pixels, origin bottom left). A camera component implements it.
class CanvasCamera : public Component {
public:
    virtual Ray ScreenPointToRay(Vector2 screen) const = 0;
    // The scene's main camera: the first active and enabled camera of the loaded scenes in
    // hierarchy order, or nullptr.
    static CanvasCamera* main();
};

class Canvas : public Component {
public:
    // Overlay canvases are drawn over the screen after every camera; a camera canvas is drawn by
    // its worldCamera with that camera's transparent geometry (as an overlay without one).
    using RenderMode = VornEngine::RenderMode;

    int sortOrder = 0;
    bool pixelPerfect = false;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Handle<CanvasCamera> worldCamera;  // for screen-camera and world modes
    float planeDistance = 100;

    // The camera that sees this canvas's root: none in screen-overlay mode, otherwise its
    // world camera (none when unset).
    CanvasCamera* eventCamera() const;
    // The nearest canvas at or above the object, or nullptr.
    static Canvas* Above(const SceneObject* object);

    // Hit tests of a screen point against an element's rectangle. Without a camera, world space
    // is screen pixels; with one, the camera's ray meets the element's plane. False when the ray
    // misses the plane or the element's placement cannot be inverted.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                   const CanvasCamera* camera, Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen,
                                             const CanvasCamera* camera);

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
