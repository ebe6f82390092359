/*
 * Maps a selector and a progress value to an eased share of the way. Evaluate cleans and clamps
 * the input, settles both ends itself and passes just the values between them to Curve. Curve
 * mostly builds on "in" formulas, from which Out and InOut derive the other two forms, so a change
 * to an in formula also changes the forms derived from it. The work is done in double and narrowed
 * to float at the end.
 */
#include "engine/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace VornEngine {
namespace {

constexpr double kPi = std::numbers::pi;

// The in-out form of an in curve: the in curve over the first half, mirrored over the second.
template <class In>
double InOut(In in, double t) {
    // The halves meet at 0.5 only if in(1) is 1. With a quadratic, t = 0.25 gives 0.25 / 2 = 0.125
    // and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}
template <class In>
double Out(In in, double t) {
    return 1 - in(1 - t);
}

double Power(double t, int n) {
    return std::pow(t, n);
}
double SineIn(double t) {
    return 1 - std::cos(t * kPi / 2);
}
double ExpoIn(double t) {
    // The power is still 2^-10 at t = 0, about 0.001, so zero is returned explicitly.
    return t <= 0 ? 0 : std::pow(2, 10 * t - 10);
}
double CircIn(double t) {
    // The max keeps the square root from a negative argument, which would give NaN.
    return 1 - std::sqrt(std::max(0.0, 1 - t * t));
}
double BounceOut(double t) {
    // Four parabolas of the same steepness. As n is d squared, the first reaches 1 at t = 1/d; the
    // later ones dip to 0.75, 0.9375 and 0.984375 and return to 1 where they join, so the curve
    // has no jumps.
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}
double BounceIn(double t) {
    return 1 - BounceOut(1 - t);
}
double BackIn(double t) {
    const double s = 1.70158;
    // Negative while t is below s / (s + 1), about 0.63, with a lowest value near -0.1: the pull
    // back before the move.
    return (s + 1) * t * t * t - s * t * t;
}
double ElasticIn(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return -std::pow(2, 10 * t - 10) * std::sin((10 * t - 10.75) * (2 * kPi / 3));
}

double Curve(int32_t selector, double t) {
    // Binds an exponent to make a one-argument curve for Out and InOut. The inner lambda copies n
    // because it outlives this call.
    auto pow = [](int n) { return [n](double x) { return Power(x, n); }; };
    switch (selector) {
        case Easing::QuadOut:
            return Out(pow(2), t);
        case Easing::QuadIn:
            return Power(t, 2);
        case Easing::QuadInOut:
            return InOut(pow(2), t);
        case Easing::CubicIn:
            return Power(t, 3);
        case Easing::CubicOut:
            return Out(pow(3), t);
        case Easing::CubicInOut:
            return InOut(pow(3), t);
        case Easing::QuartIn:
            return Power(t, 4);
        case Easing::QuartOut:
            return Out(pow(4), t);
        case Easing::QuartInOut:
            return InOut(pow(4), t);
        case Easing::QuintIn:
            return Power(t, 5);
        case Easing::QuintOut:
            return Out(pow(5), t);
        case Easing::QuintInOut:
            return InOut(pow(5), t);
        case Easing::SineIn:
            return SineIn(t);
        case Easing::SineOut:
            return Out(SineIn, t);
        case Easing::SineInOut:
            return InOut(SineIn, t);
        case Easing::ExpoIn:
            return ExpoIn(t);
        case Easing::ExpoOut:
            return t >= 1 ? 1 : Out(ExpoIn, t);
        case Easing::ExpoInOut:
            return t <= 0 ? 0 : t >= 1 ? 1 : InOut(ExpoIn, t);
        case Easing::CircIn:
            return CircIn(t);
        case Easing::CircOut:
            return Out(CircIn, t);
        case Easing::CircInOut:
            return InOut(CircIn, t);
        case Easing::BounceIn:
            return BounceIn(t);
        case Easing::BounceOut:
            return BounceOut(t);
        case Easing::BounceInOut:
            return InOut(BounceIn, t);
        case Easing::BackIn:
            return BackIn(t);
        case Easing::BackOut:
            return Out(BackIn, t);
        case Easing::BackInOut: {
            // The larger s doubles the dip to about 0.2, which InOut halves again, so the pull
            // back stays near 0.1 as in BackIn.
            const double s = 1.70158 * 1.525;
            auto in = [s](double x) { return (s + 1) * x * x * x - s * x * x; };
            return InOut(in, t);
        }
        case Easing::ElasticIn:
            return ElasticIn(t);
        case Easing::ElasticOut:
            return Out(ElasticIn, t);
        case Easing::ElasticInOut: {
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            auto in = [](double x) {
                return x <= 0 ? 0 : -std::pow(2, 10 * x - 10) * std::sin((10 * x - 11.125) * (2 * kPi / 4.5));
            };
            return InOut(in, t);
        }
        case Easing::Spring:
            // At t = 0.4 the cosine is -1, giving 1 + 0.36 = 1.36, past the end.
            return 1 - (1 - t) * (1 - t) * std::cos(2.5 * kPi * t);
        case Easing::Shake:
            return t + 0.3 * (1 - t) * std::sin(6 * kPi * t);
        case Easing::Punch:
            return t + 2 * (1 - t) * std::sin(kPi * t);
        // Linear has no case of its own and lands here with the unknown selectors.
        default:
            return t;
    }
}

}  // namespace

float Easing::Evaluate(int32_t selector, float t) {
    // NaN is caught first because clamp would pass it through: its comparisons with NaN are all
    // false.
    double x = std::isnan(t) ? 0.0 : std::clamp(static_cast<double>(t), 0.0, 1.0);
    // The ends are exact whatever rounding the curve's formula leaves there.
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    return static_cast<float>(Curve(selector, x));
}

}  // namespace VornEngine
