/*
 * Shows a value on a Slider, or on an Image's fill where there is no slider, and moves an optional
 * marker along. SetValue shows it at once or starts a tween whose steps go through Step to Show,
 * which writes the control and raises valueChangeEvent.
 */
#include "ui/LoadingBar.h"

#include <cmath>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Slider.h"
#include "engine/Tween.h"

using namespace VornEngine;

namespace Qel::UI {

void LoadingBar::Init() {
    if (m_init_) return;
    m_init_ = true;
    slider_ = sceneObject()->GetComponent<Slider>();
    if (!slider_) {
        image_ = sceneObject()->GetComponent<Image>();
        m_uitype_ = UiType::IMAGE;
    } else {
        m_uitype_ = UiType::SLIDER;
    }
    if (!slider_ && !image_) {
        Log::Error("imgage and slider is null");
        return;
    }
    m_value_ = slider_ ? slider_->value() : image_->fill();
}

void LoadingBar::SetValue(float value, bool BanAction) {
    Init();
    // Comes before the checks, so even a rejected value stops the running tween.
    Tween::Cancel(sceneObject());
    if ((!slider_ && !image_) || !std::isfinite(value)) return;
    if (BanAction) {
        if (value > 1) value -= std::trunc(value);
        Show(value);
        return;
    }
    m_dirty_ = true;
    m_value_target_ = value;
    // Step uses only the sign, to tell from which side the target is reached.
    m_speed_ = (value - m_value_) / time;
    Handle<LoadingBar> self(this);
    Tween::Value(sceneObject(), m_value_, value, time, easeType, [self](float v) {
        if (LoadingBar* bar = self.get()) bar->Step(v);
    });
}

void LoadingBar::Step(float v) {
    if (!m_dirty_) return;
    bool arrived = (m_speed_ > 0 && v >= m_value_target_) || (m_speed_ < 0 && v <= m_value_target_);
    if (arrived) {
        v = m_value_target_;
        m_dirty_ = false;
    }
    // Wraps into one bar length: 1.25 shows as 0.25, and -0.25 as 0.75. Arrival was tested before
    // this, on the unwrapped value.
    if (v > 1)
        v -= std::trunc(v);
    else if (v < 0)
        v += 1 - std::trunc(v);
    Show(v);
    // Handlers of valueChangeEvent run inside Show and may destroy the bar, hence the check.
    if (arrived && !IsDestroyed()) finishEvent.Raise();
}

void LoadingBar::Show(float p) {
    // With this set, a full bar of exactly 1 shows as 0.
    if (autoOneToZero) p = std::fmod(p, 1.0f);
    m_value_ = p;
    if (Slider* slider = slider_.get())
        slider->SetValue(p);
    else if (Image* image = image_.get())
        image->SetFill(p);
    valueChangeEvent.Raise(p);
    RectTransform* marker = updateRt.get();
    RectTransform* bar = RectTransform::Of(sceneObject());
    if (!marker || !bar || IsDestroyed()) return;
    Vector2 at = marker->anchoredPosition();
    if (isHorizontal)
        at.x = p * bar->rect().width;
    else
        at.y = -p * bar->rect().height;
    marker->SetAnchoredPosition(at);
}

}  // namespace Qel::UI
