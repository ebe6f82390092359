/*
 * Builds, combines and decomposes rotations. Axis-angle is the base: `Euler` multiplies three of
 * them, and `FromToRotation` falls back to one for a half turn. Input with no usable length or
 * direction gives the identity instead of NaN.
 */
#include "engine/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace VornEngine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // Adding 360 to a tiny negative such as -1e-9 rounds to exactly 360, which must read as 0 to
    // stay in range.
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::Euler(Vector3 d) {
    Quaternion qx = AngleAxis(d.x, {1, 0, 0});
    Quaternion qy = AngleAxis(d.y, {0, 1, 0});
    Quaternion qz = AngleAxis(d.z, {0, 0, 1});
    // The rightmost factor acts first on a vector, so z turns before x and x before y;
    // `eulerAngles` relies on this order.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n == Vector3{}) return {};
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Inverse(Quaternion q) {
    float n = Dot(q, q);
    if (n <= 0) return {};
    // Dividing by the squared length keeps the inverse right for quaternions that are not of unit
    // length.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from
    // pushing `acos` out of its domain.
    float dot = std::min(std::fabs(Dot(Normalize(a), Normalize(b))), 1.0f);
    // Angles below about 0.16 degrees come back as exactly 0.
    return dot > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(dot) * kRadToDeg;
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float n = std::sqrt(Dot(q, q));
    // Written as a negated comparison so that a NaN length also ends here.
    if (!(n > 1e-8f) || !std::isfinite(n)) return {};
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    a = Normalize(a);
    b = Normalize(b);
    float dot = Dot(a, b);
    // Negating one end leaves its rotation unchanged but takes the shorter way round.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    // Close ends make sin(theta) nearly 0, so blend linearly and renormalise rather than divide by
    // it.
    if (dot > 0.9995f) {
        return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t});
    }
    float theta = std::acos(dot);
    float sa = std::sin((1 - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 f = from.normalized(), t = to.normalized();
    if (f == Vector3{} || t == Vector3{}) return {};
    float dot = Vector3::Dot(f, t);
    if (dot < -0.999999f) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        Vector3 axis = Vector3::Cross({1, 0, 0}, f);
        // `from` lies along x, so that cross product vanished; y serves instead.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross({0, 1, 0}, f);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(f, t);
    // Normalising (cross, 1 + dot) halves the angle without trigonometry: for perpendicular inputs
    // both parts have length 1, giving the 45-degree half angle of a 90-degree turn.
    return Normalize({c.x, c.y, c.z, 1.0f + dot});
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = Normalize(*this);
    // Rows of the rotation matrix that the z-x-y order needs.
    float m21 = 2 * (q.y * q.z - q.w * q.x);  // -sin(x)
    float sx = std::clamp(-m21, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sx) < 0.9999f) {
        ex = std::asin(sx);
        ey = std::atan2(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z));
    } else {
        // Looking straight up or down: y and z turn about one axis; put it all in y.
        ex = sx > 0 ? std::numbers::pi_v<float> / 2 : -std::numbers::pi_v<float> / 2;
        // For x = 90, only y - z is determined: y = 30, z = 10 comes back as y = 20, z = 0.
        ey = std::atan2(-2 * (q.x * q.z - q.w * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
        ez = 0;
    }
    return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

}  // namespace VornEngine
