/*
 * Turns pointer events into script callbacks and adds long press, double click and a shared
 * callback that is told the event's name. The pointer handlers set the press and click state, and
 * Update runs the timers on it. Since a callback may destroy the button, code that goes on using
 * members afterwards first checks the result of Protected.
 */
#include "ui/ButtonEx.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/EngineCallback.h"
#include "engine/EventSystem.h"
#include "engine/SceneObject.h"

using namespace VornEngine;

namespace {

// Runs a callback protected, through a copy (it may replace itself); false when it destroyed
// the button.
template <class Fn, class... Args>
bool Protected(const ButtonEx* self, const Fn& callback, Args&&... args) {
    if (!callback) return true;
    Fn copy = callback;
    // Taken before the call, because this may dangle afterwards; the handle then tells whether the
    // button survived.
    Handle<const ButtonEx> alive(self);
    EngineCallback::Run([&] { copy(args...); });
    return static_cast<bool>(alive);
}

}  // namespace

ButtonEx::ButtonEx() {
    ArmReset();
}

void ButtonEx::ArmReset() {
    // The shared callback may hold a Lua function: it goes when the engine resets or shuts down.
    static const int resetHook = Engine::Get().AddShutdownHook([] { common_event = nullptr; });
    (void)resetHook;
}

std::string ButtonEx::GetUiPath(Transform* node) {
    if (!node) return "";
    std::vector<const std::string*> names;
    // Collected from the node up to the root and joined in reverse, so "Ok" in "Panel" in "Canvas"
    // gives "Canvas/Panel/Ok".
    for (Transform* t = node; t; t = t->parent()) names.push_back(&t->sceneObject()->name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

void ButtonEx::Release() {
    is_press_ = false;
    long_press_is_trigger_ = false;
    c_long_press_time_ = 0;
}

bool ButtonEx::Report(const PointerCallback& callback, const std::shared_ptr<PointerEventData>& data,
                      const char* name) {
    // The shared callback hears only of events whose own callback is set, and after it.
    if (!callback) return true;
    if (!Protected(this, callback, data)) return false;
    return Protected(this, common_event, data, std::string(name));
}

void ButtonEx::OnPointerDown(PointerEventData& data) {
    is_press_ = true;
    long_press_is_trigger_ = false;
    c_long_press_time_ = 0;
    Report(on_pointer_down, PointerEventData::Share(data), "OnPointerDown");
}

void ButtonEx::OnPointerUp(PointerEventData& data) {
    Release();
    Report(on_pointer_up, PointerEventData::Share(data), "OnPointerUp");
}

void ButtonEx::OnPointerClick(PointerEventData& data) {
    // Clears the press state before the callback runs, so a callback that reads it sees the button
    // released.
    Release();
    if (!on_pointer_double_click) {
        Report(on_pointer_click, PointerEventData::Share(data), "OnPointerClick");
    } else if (c_double_click_ > 0) {
        // A second click inside the window: the held first click is dropped, so the pair gives one
        // double click and no single one.
        c_double_click_ = 0;
        clickEventData_.reset();
        Protected(this, on_pointer_double_click, PointerEventData::Share(data));
    } else if (on_pointer_click) {
        // The first click is held back, as it may become a double click; Update reports it once
        // the window has run out.
        clickEventData_ = PointerEventData::Share(data);
        c_double_click_ = double_click;
    }
}

void ButtonEx::DragEvent(const PointerCallback& callback, PointerEventData& data, const char* name,
                         PointerEventKind kind) {
    // The parent is taken first: a callback that destroys the button still lets the view above
    // it finish the gesture.
    Handle<SceneObject> parent(sceneObject()->parent());
    Report(callback, PointerEventData::Share(data), name);
    // The drag goes on to the parent even when the button has no callback for it.
    if (SceneObject* up = parent.get()) EventSystem::ExecuteHierarchy(up, data, kind);
}

void ButtonEx::OnBeginDrag(PointerEventData& data) {
    DragEvent(on_begin_drag, data, "OnBeginDrag", PointerEventKind::BeginDrag);
}

void ButtonEx::OnDrag(PointerEventData& data) {
    DragEvent(on_drag, data, "OnDrag", PointerEventKind::Drag);
}

void ButtonEx::OnEndDrag(PointerEventData& data) {
    DragEvent(on_end_drag, data, "OnEndDrag", PointerEventKind::EndDrag);
}

void ButtonEx::Update() {
    float dt = Engine::Get().deltaTime();
    if (is_press_) {
        if (!Protected(this, updata, dt)) return;
        // The press is tested again because updata may have ended it. The trigger flag limits the
        // report to one per press.
        if (is_press_ && on_long_press && !long_press_is_trigger_) {
            // With a long_press_time of 1 and frames of 0.4 s the sum goes 0.4, 0.8, 1.2: the
            // third frame fires, and the callback gets 1.2.
            c_long_press_time_ += dt;
            if (c_long_press_time_ >= long_press_time) {
                long_press_is_trigger_ = true;
                if (!Protected(this, on_long_press, c_long_press_time_)) return;
            }
        }
    }
    if (clickEventData_ && c_double_click_ >= 0) {
        // With a window of 0.3 and frames of 0.2 s the rest goes 0.1, then -0.1, so the second
        // frame reports the single click.
        c_double_click_ -= dt;
        if (c_double_click_ <= 0) {
            // The window closes before the report, so a click made by the callback opens a new one.
            auto held = std::move(clickEventData_);
            clickEventData_.reset();
            c_double_click_ = 0;
            Report(on_pointer_click, held, "OnPointerClick");
        }
    }
}
