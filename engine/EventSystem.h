#pragma once
// Finds what lies under a screen point and delivers pointer events to handlers.
//
// Hits: the root canvases are tried topmost first (Canvas::RootCanvasesTopmostFirst); inside
// one, the topmost hit is the last element in hierarchy order (children above their parent,
// later siblings above earlier ones) that is active, has a rectangle transform containing the
// point and an enabled Graphic with raycastTarget set. An enabled RectMask whose rectangle does
// not contain the point hides every element below it. Rectangles are hit through the canvas's
// event camera (Canvas::eventCamera; none for a screen-overlay canvas).
//
// Delivery: Execute calls every active and enabled handler of the kind on one object;
// ExecuteHierarchy delivers to the nearest object, from the start object up through its
// ancestors, that has such a handler. A handler that throws is logged and the others still run.
// Main thread only; the input module (InputModule.h) calls these during the frame's input pass.
#include <vector>

#include "engine/PointerEventData.h"
#include "engine/Vector.h"

namespace VornEngine {

class Component;
class SceneObject;

class EventSystem {
public:
    // How far, in screen pixels, a pressed pointer must move before a drag begins.
    static float dragThreshold();
    static void SetDragThreshold(float pixels);

    static SceneObject* Raycast(Vector2 screen);
    // Every hit, topmost first.
    static std::vector<SceneObject*> RaycastAll(Vector2 screen);

    static bool CanHandle(const Component* component, PointerEventKind kind);
    static bool HasHandler(SceneObject* object, PointerEventKind kind);
    // True when the object had a handler of the kind.
    static bool Execute(SceneObject* target, PointerEventData& data, PointerEventKind kind);
    // The object that handled it, or nullptr.
    static SceneObject* ExecuteHierarchy(SceneObject* start, PointerEventData& data, PointerEventKind kind);
    // The nearest object from `start` up that has a handler of the kind, or nullptr.
    static SceneObject* GetEventHandler(SceneObject* start, PointerEventKind kind);

    static void Reset();
};

}  // namespace VornEngine
