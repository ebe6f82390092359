#pragma once
// Animates a progress bar, the slider on its object or else the filled image on it, to a new
// value with a tween. Values past 1 wrap around, so that one animation can run through several
// full bars; a marker (updateRt) can follow the fill end, travelling by the bar object's own
// rectangle. Every shown value raises valueChangeEvent; an animation that reaches its target
// raises finishEvent once. A new SetValue cancels the running animation without a finish event
// and starts from the value shown last. A bar with neither slider nor image logs
// "imgage and slider is null" once and then ignores SetValue. Main thread only; the tween steps
// run in the frame's tween pass.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"
#include "ui/ComponentEvent.h"

namespace VornEngine {
class Image;
class RectTransform;
class Slider;
}  // namespace VornEngine

namespace Qel::UI {

enum class UiType : int32_t { IMAGE = 0, SLIDER = 1 };

class ValueChangeEvent : public VornUi::ComponentEvent<float> {
public:
    using ComponentEvent::ComponentEvent;
};

class ActionFinishEvent : public VornUi::ComponentEvent<> {
public:
    using ComponentEvent::ComponentEvent;
};

class LoadingBar : public VornEngine::Component {
public:
    float time = 1;
    bool autoOneToZero = false;
    VornEngine::Handle<VornEngine::RectTransform> updateRt;
    bool isHorizontal = true;
    int32_t easeType = 1;  // an easing selector (engine/Easing.h)
    ValueChangeEvent valueChangeEvent{*this};
    ActionFinishEvent finishEvent{*this};

    // BanAction: show value at once (wrapped below 1); otherwise animate to it over `time`
    // seconds. A value that is not finite is ignored.
    void SetValue(float value, bool BanAction);
    // The value shown now.
    float getValue() const { return m_value_; }

    UiType uiType() const { return m_uitype_; }
    bool animating() const { return m_dirty_; }

protected:
    void Start() override { Init(); }

private:
    void Init();
    void Step(float v);
    void Show(float p);

    VornEngine::Handle<VornEngine::Image> image_;
    VornEngine::Handle<VornEngine::Slider> slider_;
    UiType m_uitype_ = UiType::IMAGE;
    float m_value_ = 0;
    float m_value_target_ = 0;
    float m_speed_ = 0;
    bool m_dirty_ = false;
    bool m_init_ = false;
};

}  // namespace Qel::UI
