#pragma once
// A slider's value between a minimum and a maximum. The value is always kept within them
// (rounded to a whole number when wholeNumbers is set); a change of the value, by SetValue or by
// a change of the limits, raises onValueChanged with the new value. Main thread only.
#include "engine/Component.h"
#include "engine/Event.h"

namespace VornEngine {

class Slider : public Component {
public:
    Event<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    float value() const { return value_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);
    // A value that is not a number is ignored.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

protected:
    void CopyFrom(const Component& source, const CloneMap& map) override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;

    float min_ = 0;
    float max_ = 1;
    bool whole_ = false;
    float value_ = 0;
};

}  // namespace VornEngine
