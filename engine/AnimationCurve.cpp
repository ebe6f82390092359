/*
 * Keeps a curve's keys sorted by time and evaluates the curve by binary search over them. SetKeys
 * and AddKey both turn away times that are not finite, because a NaN would break the ordering the
 * searches rely on. SetKeys lets keys of equal time in, in their given order, while AddKey refuses
 * them.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace VornEngine {

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    std::erase_if(keys, [](const Keyframe& k) { return !std::isfinite(k.time); });
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) return -1;
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    // begin() only after the insert, which may move the keys.
    auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    // A NaN fails every comparison, so it needs a test of its own. After these two lines the time
    // lies strictly between the first and last key, so the search below finds a key that has a
    // left neighbour.
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The first key after `time`; keys of equal time never form a segment that is searched.
    auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    // Greater than 0, since k0.time <= time < k1.time. Tangents are slopes over time, so dt scales
    // them to the 0..1 range of s. Flat keys (0, 0) and (2, 10) at time 0.5 give s = 0.25, h01 =
    // 0.15625 and the value 1.5625.
    double dt = static_cast<double>(k1.time) - k0.time;
    double s = (time - k0.time) / dt;
    double s2 = s * s, s3 = s2 * s;
    double h00 = 2 * s3 - 3 * s2 + 1;
    double h10 = s3 - 2 * s2 + s;
    double h01 = -2 * s3 + 3 * s2;
    double h11 = s3 - s2;
    return static_cast<float>(h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value +
                              h11 * dt * k1.inTangent);
}

}  // namespace VornEngine
