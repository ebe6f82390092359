/*
 * Holds a number within two limits. Changes to the value or the limits go through Set, which
 * clamps, compares and only then raises the event; CopyFrom writes the fields directly, so it
 * raises nothing.
 */
#include "engine/Slider.h"

#include <algorithm>
#include <cmath>

namespace VornEngine {

float Slider::Clamp(float v) const {
    // The limits may stand in either order, and std::clamp needs the lower one first.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return whole_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    float next = Clamp(v);
    if (next == value_) return;
    value_ = next;
    if (notify) onValueChanged.Raise(value_);
}

void Slider::SetMinValue(float v) {
    if (std::isnan(v) || v == min_) return;
    min_ = v;
    // Clamps the current value afresh: raising the minimum from 0 to 0.5 moves 0.2 to 0.5 and
    // notifies.
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v) || v == max_) return;
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    if (whole == whole_) return;
    whole_ = whole;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    float range = max_ - min_;
    if (range == 0 || !std::isfinite(range)) return 0;
    // Works for reversed limits too: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    return (value_ - min_) / range;
}

void Slider::SetNormalizedValue(float fraction) {
    if (std::isnan(fraction)) return;
    SetValue(min_ + (max_ - min_) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::CopyFrom(const Component& source, const CloneMap& map) {
    Component::CopyFrom(source, map);
    auto& from = static_cast<const Slider&>(source);
    min_ = from.min_;
    max_ = from.max_;
    whole_ = from.whole_;
    value_ = from.value_;
}

}  // namespace VornEngine
