/*
 * Turns queued pointer input into enter, exit, press, click and drag events on scene objects.
 * Process hands each entry to Run, which filters ignored touches and passes the rest to Press,
 * Move or Release. These share one PointerState per pointer id, whose data record travels with the
 * events. A press starts a new record, and a release puts a hover record in its place, so a
 * handler that keeps a gesture's record does not see later gestures written into it.
 */
#include "engine/InputModule.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/SceneObject.h"

namespace VornEngine {
namespace {

constexpr double kMultiClickSeconds = 0.3;

enum class InputKind { Down, Move, Up };

struct QueuedInput {
    InputKind kind;
    int32_t pointerId;
    Vector2 position;
    PointerButton button;
};

struct PointerState {
    std::shared_ptr<PointerEventData> data;         // the press's record while pressed, else hover's
    std::shared_ptr<PointerEventData> lastGesture;  // kept by handlers too: hover leaves it alone
    bool pressed = false;
    // Set at release and compared at the next press to count multiple clicks.
    Handle<SceneObject> lastPress;
    double lastPressTime = 0;
    int32_t clickCount = 0;
};

struct InputState {
    std::vector<QueuedInput> queue;
    std::map<int32_t, PointerState> pointers;
    std::set<int32_t> ignored;  // pressed while another touch was held, with multi-touch off
};

InputState& input() {
    static InputState s;
    return s;
}

bool IsAncestorOrSelf(SceneObject* ancestor, SceneObject* o) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// The nearest object that holds both, or null when they share no ancestor. EnterExit stops there,
// so a parent of both gets neither event.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
    for (SceneObject* o = a; o; o = o->parent())
        if (IsAncestorOrSelf(o, b)) return o;
    return nullptr;
}

void ExitAll(PointerEventData& d) {
    // The list is moved out and the record cleared first, so the exit handlers already see a
    // pointer that is over nothing.
    auto hovered = std::move(d.hovered);
    d.hovered.clear();
    d.pointerEnter = {};
    for (auto& h : hovered) EventSystem::Execute(h.get(), d, PointerEventKind::PointerExit);
}

void EnterExit(PointerEventData& d, SceneObject* over) {
    SceneObject* old = d.pointerEnter.get();
    // With nothing under the pointer now or before, no common parent can be found. Objects still
    // listed as hovered, such as the parents of a destroyed one, get their exit here, and the new
    // chain is then entered from scratch.
    if (!over || !old) {
        ExitAll(d);
        if (!over) return;
    } else if (old == over) {
        return;
    }
    old = d.pointerEnter.get();
    // Moving from button A to its sibling B in panel P gives root P: A exits, B enters and P stays
    // hovered. Moving from A onto P itself makes P the root, so A exits and nothing is entered.
    SceneObject* root = CommonRoot(old, over);
    for (SceneObject* o = old; o && o != root; o = o->parent()) {
        std::erase_if(d.hovered, [o](auto& h) { return h.get() == o || !h; });
        EventSystem::Execute(o, d, PointerEventKind::PointerExit);
    }
    d.pointerEnter = over;
    for (SceneObject* o = over; o && o != root; o = o->parent()) {
        d.hovered.emplace_back(o);
        EventSystem::Execute(o, d, PointerEventKind::PointerEnter);
    }
}

void RunDrag(PointerEventData& d) {
    SceneObject* drag = d.pointerDrag.get();
    if (!drag || d.delta == Vector2{}) return;
    if (!d.dragging) {
        float t = EventSystem::dragThreshold();
        // Squared lengths save a root. With a threshold of 10, a pointer 6 right and 7 up of its
        // press (85 < 100) still waits, while 6 and 8 (100) begins the drag.
        if (d.useDragThreshold && (d.position - d.pressPosition).sqrMagnitude() < t * t) return;
        d.dragging = true;
        EventSystem::Execute(drag, d, PointerEventKind::BeginDrag);
    }
    SceneObject* press = d.pointerPress.get();
    // A drag taken by another object, such as a list around a button, ends the button's press: it
    // gets its PointerUp now and no click later. Clearing pointerPress keeps Release from sending
    // a second one. When one object takes both, its click stays possible.
    if (press && press != d.pointerDrag.get()) {
        EventSystem::Execute(press, d, PointerEventKind::PointerUp);
        d.eligibleForClick = false;
        d.pointerPress = {};
        d.rawPointerPress = {};
    }
    EventSystem::Execute(d.pointerDrag.get(), d, PointerEventKind::Drag);
}

void Move(PointerState& s, Vector2 position) {
    PointerEventData& d = *s.data;
    d.delta = position - d.position;
    d.position = position;
    EnterExit(d, EventSystem::Raycast(position));
    if (s.pressed) RunDrag(d);
}

void Release(PointerState& s) {
    // The record stays with the pointer: handlers below may inject input or keep it.
    auto keep = s.data;
    PointerEventData& d = *keep;
    s.pressed = false;
    SceneObject* over = EventSystem::Raycast(d.position);
    SceneObject* press = d.pointerPress.get();
    EventSystem::Execute(press, d, PointerEventKind::PointerUp);
    SceneObject* clickHandler = EventSystem::GetEventHandler(over, PointerEventKind::PointerClick);
    // A click needs the release to be over the pressed object or something whose click handler it
    // is. The PointerUp handler has just run and may have destroyed the object, hence the last
    // test.
    if (press && press == clickHandler && d.eligibleForClick && !press->IsDestroyed())
        EventSystem::Execute(press, d, PointerEventKind::PointerClick);
    if (d.dragging) EventSystem::Execute(d.pointerDrag.get(), d, PointerEventKind::EndDrag);
    // This is empty when a drag took the press away, so such a drag also breaks a run of clicks.
    s.lastPress = d.pointerPress;
    d.eligibleForClick = false;
    d.pointerPress = {};
    d.rawPointerPress = {};
    d.pointerDrag = {};
    d.dragging = false;
    ExitAll(d);
    s.lastGesture = keep;
    auto hover = std::make_shared<PointerEventData>();
    hover->pointerId = d.pointerId;
    hover->position = d.position;
    s.data = hover;
}

void Press(PointerState& s, int32_t id, Vector2 position, PointerButton button) {
    // A second Down without an Up first finishes the old gesture at its last position.
    if (s.pressed) Release(s);
    auto fresh = std::make_shared<PointerEventData>();
    if (s.data) {
        // The hover carries over, so EnterExit reports only what changed since the last move.
        fresh->pointerEnter = s.data->pointerEnter;
        fresh->hovered = s.data->hovered;
    }
    fresh->pointerId = id;
    fresh->position = position;
    fresh->pressPosition = position;
    fresh->button = button;
    fresh->eligibleForClick = true;
    s.data = fresh;
    s.pressed = true;
    PointerEventData& d = *fresh;

    SceneObject* over = EventSystem::Raycast(position);
    EnterExit(d, over);
    SceneObject* pressed = EventSystem::ExecuteHierarchy(over, d, PointerEventKind::PointerDown);
    // When no object took the PointerDown, the one that would take the click counts as pressed.
    // The press fields and the click count are filled in only after the PointerDown handlers have
    // run.
    if (!pressed) pressed = EventSystem::GetEventHandler(over, PointerEventKind::PointerClick);
    double now = Engine::Get().time();
    // Time runs from press to press: presses on one object at 1.0, 1.2 and 1.6 seconds count 1, 2
    // and 1, as the last gap is 0.4.
    if (pressed && pressed == s.lastPress.get() && now - s.lastPressTime < kMultiClickSeconds)
        ++s.clickCount;
    else
        s.clickCount = 1;
    s.lastPressTime = now;
    d.clickCount = s.clickCount;
    d.clickTime = now;
    d.pointerPress = pressed;
    d.rawPointerPress = over;
    d.pointerDrag = EventSystem::GetEventHandler(over, PointerEventKind::Drag);
    if (d.pointerDrag)
        EventSystem::Execute(d.pointerDrag.get(), d, PointerEventKind::InitializePotentialDrag);
}

bool OtherPressed(int32_t pointerId) {
    for (const auto& [id, s] : input().pointers)
        if (id != pointerId && s.pressed) return true;
    return false;
}

// With multi-touch off only the first touch counts; a gesture ignored at its press stays
// ignored until its release, also when multi-touch is turned on meanwhile.
bool Ignored(const QueuedInput& in) {
    auto& ignored = input().ignored;
    // If touch 2 lands while touch 1 is held, it stays out even after touch 1 lifts. Its own Up
    // removes the entry, so its next Down can count.
    if (ignored.count(in.pointerId)) {
        if (in.kind == InputKind::Up) ignored.erase(in.pointerId);
        return true;
    }
    if (Application::multiTouchEnabled() || !OtherPressed(in.pointerId)) return false;
    if (in.kind == InputKind::Down) ignored.insert(in.pointerId);
    return true;
}

void Run(const QueuedInput& in) {
    if (Ignored(in)) return;
    PointerState& s = input().pointers[in.pointerId];
    if (in.kind == InputKind::Down) {
        Press(s, in.pointerId, in.position, in.button);
        return;
    }
    if (!s.data) {
        // A pointer first seen without a press starts at the event's position, so its first delta
        // is zero.
        s.data = std::make_shared<PointerEventData>();
        s.data->pointerId = in.pointerId;
        s.data->position = in.position;
    }
    auto keep = s.data;
    // An Up at a new place moves there first, so hover and drag are current before the release. A
    // Move to the same place still runs, as the objects under a resting pointer may have changed.
    if (in.position != keep->position || in.kind == InputKind::Move) Move(s, in.position);
    if (in.kind == InputKind::Up && s.pressed) Release(s);
}

}  // namespace

void InputModule::PointerDown(int32_t pointerId, Vector2 screen, PointerButton button) {
    input().queue.push_back({InputKind::Down, pointerId, screen, button});
}
void InputModule::PointerMove(int32_t pointerId, Vector2 screen) {
    // The button is a filler here; Run reads it only for a Down.
    input().queue.push_back({InputKind::Move, pointerId, screen, PointerButton::Left});
}
void InputModule::PointerUp(int32_t pointerId, Vector2 screen) {
    input().queue.push_back({InputKind::Up, pointerId, screen, PointerButton::Left});
}

void InputModule::Process() {
    // Taking the queue first leaves input that a handler injects to the next Process and keeps
    // this loop's list unchanged.
    auto queue = std::move(input().queue);
    input().queue.clear();
    for (auto& in : queue) Run(in);
}

std::shared_ptr<PointerEventData> InputModule::pointer(int32_t pointerId) {
    auto& pointers = input().pointers;
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) return nullptr;
    const PointerState& s = it->second;
    // After a release this stays the finished gesture until the next press, whatever the hover
    // does. Before any release it is the current record.
    return s.pressed || !s.lastGesture ? s.data : s.lastGesture;
}

void InputModule::Reset() {
    // Pressed and hovered objects get no closing events; their state is simply dropped.
    input() = InputState{};
}

}  // namespace VornEngine
