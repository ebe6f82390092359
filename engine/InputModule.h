#pragma once
// Pointer input as the event system sees it. PointerDown, PointerMove and PointerUp queue a
// pointer's press, move and release at a screen point (the player's input, or a test); the
// frame's input pass (Process, before Update) runs the queue in order:
// - a move updates the record's position and delta, sends exit and enter to the objects the
//   pointer left and entered, and while pressed runs the drag: once the pointer is
//   EventSystem::dragThreshold() pixels from the press position the drag object gets begin drag,
//   then drag at every move (a drag object other than the pressed one first takes the gesture:
//   the pressed object gets its up and no click);
// - a press makes a new record, sends down to the nearest down handler from the hit object up
//   (the pressed object is that one, else the nearest click handler), finds the nearest drag
//   handler and sends it initialise-drag;
// - a release at a new point moves there first, then sends up to the pressed object, click when
//   the nearest click handler at the release point is the pressed object and no drag took the
//   gesture, end drag to a dragging object, and exit to every object the pointer is over.
// A press of a pointer that is already pressed releases it first; a move or release of a
// pointer that is not pressed only updates what it hovers, in a record of its own, so the
// record of the last gesture stays as the gesture left it. While multi-touch is off
// (Application::multiTouchEnabled), only the first touch counts: the press, moves and release
// of a pointer pressed while another one is held are dropped. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/PointerEventData.h"
#include "engine/Vector.h"

namespace VornEngine {

class InputModule {
public:
    static void PointerDown(int32_t pointerId, Vector2 screen, PointerButton button = PointerButton::Left);
    static void PointerMove(int32_t pointerId, Vector2 screen);
    static void PointerUp(int32_t pointerId, Vector2 screen);

    // Runs the queued input; the frame calls it before Update. Input queued by a handler during
    // the pass runs in the next frame's pass.
    static void Process();
    // The record of the pointer's current or last gesture, or nullptr.
    static std::shared_ptr<PointerEventData> pointer(int32_t pointerId);

    static void Reset();
};

}  // namespace VornEngine
