#pragma once
// Pointer gestures for one UI element, each reported to a callback set on the button: press,
// release, click, double click, long press, a tick while pressed and drag. All but the double
// click, the tick and the long press also reach common_event, shared by every button, with the
// event's name ("OnPointerDown", "OnPointerUp", "OnPointerClick", "OnBeginDrag", "OnDrag",
// "OnEndDrag"), and only after the button's own callback for that event. Drag events go on to
// the nearest drag handler above the button, so a button in a scroll view lets it scroll.
//
// With both click callbacks set, a click opens a window of double_click seconds: a second click
// inside it is a double click, otherwise the single click is reported when the window runs out
// in Update. The handlers replace the event-entry component's for their six kinds.
// The input system calls the handlers on the main thread; a callback that throws is logged and
// the button goes on, and one that destroys its button ends the handler. Callbacks are kept until
// they are replaced or the button goes away; common_event is cleared by an engine reset.
#include <functional>
#include <memory>
#include <string>

#include "engine/EventTrigger.h"
#include "engine/PointerEventData.h"

namespace VornEngine {
class Transform;
}

class ButtonEx : public VornEngine::EventTrigger {
public:
    using PointerCallback = std::function<void(std::shared_ptr<VornEngine::PointerEventData>)>;
    using CommonCallback = std::function<void(std::shared_ptr<VornEngine::PointerEventData>, std::string)>;

    static inline CommonCallback common_event;
    PointerCallback on_pointer_down;
    PointerCallback on_pointer_up;
    PointerCallback on_pointer_click;
    PointerCallback on_pointer_double_click;
    PointerCallback on_begin_drag;
    PointerCallback on_drag;
    PointerCallback on_end_drag;
    std::function<void(float)> updata;
    std::function<void(float)> on_long_press;
    float double_click = 0.2f;
    float long_press_time = 1;

    ButtonEx();

    // Makes an engine reset or shutdown clear common_event; the constructor and the Lua binder
    // call it, so that a callback set before any button exists goes too.
    static void ArmReset();

    // The names from the top of node's hierarchy down to node, joined by "/".
    static std::string GetUiPath(VornEngine::Transform* node);

    void OnDrag(VornEngine::PointerEventData& data) override;
    void OnPointerDown(VornEngine::PointerEventData& data) override;
    void OnPointerUp(VornEngine::PointerEventData& data) override;
    void OnPointerClick(VornEngine::PointerEventData& data) override;
    void OnBeginDrag(VornEngine::PointerEventData& data) override;
    void OnEndDrag(VornEngine::PointerEventData& data) override;

    bool is_press() const { return is_press_; }
    float c_double_click() const { return c_double_click_; }

protected:
    void Update() override;

private:
    void Release();
    // The button's callback, then common_event with the name; false when the button was destroyed.
    bool Report(const PointerCallback& callback, const std::shared_ptr<VornEngine::PointerEventData>& data,
                const char* name);
    void DragEvent(const PointerCallback& callback, VornEngine::PointerEventData& data, const char* name,
                   VornEngine::PointerEventKind kind);

    float c_double_click_ = 0;
    std::shared_ptr<VornEngine::PointerEventData> clickEventData_;
    bool is_press_ = false;
    bool long_press_is_trigger_ = false;
    float c_long_press_time_ = 0;
};
