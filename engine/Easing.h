#pragma once
// Easing curves for tweens, chosen by selector number. Each maps t in [0, 1] to the share of the
// way from start to end (0 at t = 0, 1 at t = 1; back, elastic, spring and punch leave [0, 1] on
// the way). Selectors: 1 linear; 2 quad out, 3 quad in, 4 quad in-out; then in, out and in-out
// for cubic (5-7), quart (8-10), quint (11-13), sine (14-16), expo (17-19), circ (20-22),
// bounce (23-25), back (26-28) and elastic (29-31); 32 spring, 33 shake, 34 punch. Any other
// selector is linear. Our own curves:
// - spring: 1 - (1 - t)^2 cos(2.5 pi t), overshoots and settles like a damped spring;
// - shake: t + 0.3 (1 - t) sin(6 pi t), wobbles about the straight path with a fading swing;
// - punch: t + 2 (1 - t) sin(pi t), thrusts past the end (1.5 at the midpoint) and comes back.
#include <cstdint>

namespace VornEngine {

class Easing {
public:
    enum Ease : int32_t {
        Linear = 1,
        QuadOut = 2,
        QuadIn = 3,
        QuadInOut = 4,
        CubicIn = 5,
        CubicOut = 6,
        CubicInOut = 7,
        QuartIn = 8,
        QuartOut = 9,
        QuartInOut = 10,
        QuintIn = 11,
        QuintOut = 12,
        QuintInOut = 13,
        SineIn = 14,
        SineOut = 15,
        SineInOut = 16,
        ExpoIn = 17,
        ExpoOut = 18,
        ExpoInOut = 19,
        CircIn = 20,
        CircOut = 21,
        CircInOut = 22,
        BounceIn = 23,
        BounceOut = 24,
        BounceInOut = 25,
        BackIn = 26,
        BackOut = 27,
        BackInOut = 28,
        ElasticIn = 29,
        ElasticOut = 30,
        ElasticInOut = 31,
        Spring = 32,
        Shake = 33,
        Punch = 34,
    };

    // t is clamped to [0, 1]; a t that is not a number counts as 0.
    static float Evaluate(int32_t selector, float t);
};

}  // namespace VornEngine
