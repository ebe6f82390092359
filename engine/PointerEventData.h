#pragma once
// One pointer's event record, as handlers and Lua receive it. The input module makes a new
// record at each press and updates it through the press (moves, drag, release), so a handler
// that keeps the record sees the gesture's last state. Records are made with std::make_shared so
// that Lua can hold them; Share gives a shared record for one made otherwise.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/BaseEventData.h"
#include "engine/Object.h"
#include "engine/Vector.h"

namespace VornEngine {

class SceneObject;

// The kinds of pointer event that handlers receive and event-entry components list.
enum class PointerEventKind : int32_t {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    InitializePotentialDrag = 5,
    BeginDrag = 6,
    Drag = 7,
    EndDrag = 8,
};

enum class PointerButton : int32_t { Left = 0, Right = 1, Middle = 2 };

class PointerEventData : public BaseEventData, public std::enable_shared_from_this<PointerEventData> {
public:
    int32_t pointerId = 0;
    Vector2 position;       // screen pixels
    Vector2 delta;          // since the previous event of this pointer
    Vector2 pressPosition;  // where the press began
    PointerButton button = PointerButton::Left;
    int32_t clickCount = 0;  // presses in a row on the same object, each within 0.3 s of the last
    double clickTime = 0;    // game time of the press
    bool dragging = false;
    bool eligibleForClick = false;  // cleared when a drag takes the gesture from the pressed object
    bool useDragThreshold = true;   // an initialise-drag handler may clear it: the drag begins at once

    Handle<SceneObject> pointerEnter;          // the object under the pointer
    Handle<SceneObject> pointerPress;          // the object that took the press (down or click handler)
    Handle<SceneObject> rawPointerPress;       // the object hit at the press
    Handle<SceneObject> pointerDrag;           // the object that takes the drag
    std::vector<Handle<SceneObject>> hovered;  // the objects that got an enter and no exit yet

    static std::shared_ptr<PointerEventData> Share(PointerEventData& data) {
        if (auto shared = data.weak_from_this().lock()) return shared;
        return std::make_shared<PointerEventData>(data);
    }
};

}  // namespace VornEngine
