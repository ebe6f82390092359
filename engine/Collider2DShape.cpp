/*
 * Fills shapes and answers overlap, containment and ray questions about them. SetCircle and
 * SetPoints compute the box and the valid flag, which the queries test before anything else.
 * Circles are solved by distances; polygons and chains are walked edge by edge through EdgeCount
 * and Edge, so both share the same segment code. Contacts go through AddContact, which keeps
 * near-equal points from being listed twice.
 */
#include "engine/Collider2DShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VornEngine {
namespace {

constexpr float kSame = 1e-6f;  // points closer than this are one contact

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

bool Finite(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

Vector2 ClosestOnSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 e = b - a;
    float len2 = e.sqrMagnitude();
    // Two equal neighbouring points make an edge of no length; returning early avoids dividing by
    // zero.
    if (len2 <= 0) return a;
    float t = std::clamp(Vector2::Dot(p - a, e) / len2, 0.0f, 1.0f);
    return a + e * t;
}

// Where the segments meet; for collinear overlapping segments, one point of the overlap.
std::optional<Vector2> SegmentsMeet(Vector2 p1, Vector2 p2, Vector2 q1, Vector2 q2) {
    Vector2 r = p2 - p1, s = q2 - q1;
    float denom = Cross(r, s);
    Vector2 qp = q1 - p1;
    // A zero cross product means parallel directions, for which the division further down has no
    // answer.
    if (std::fabs(denom) <= 1e-12f) {
        if (std::fabs(Cross(qp, r)) > 1e-9f) return std::nullopt;  // parallel, apart
        // When collinear segments overlap, at least one of the four ends lies on both, so testing
        // the ends is enough.
        for (Vector2 c : {q1, q2, p1, p2}) {
            bool onP = (ClosestOnSegment(c, p1, p2) - c).sqrMagnitude() <= kSame * kSame;
            bool onQ = (ClosestOnSegment(c, q1, q2) - c).sqrMagnitude() <= kSame * kSame;
            if (onP && onQ) return c;
        }
        return std::nullopt;
    }
    // Solves p1 + r * t = q1 + s * u. For (0,0)-(2,0) and (1,-1)-(1,1), denom is 4 and t and u are
    // both 0.5, which gives the point (1,0).
    float t = Cross(qp, s) / denom;
    float u = Cross(qp, r) / denom;
    if (t < 0 || t > 1 || u < 0 || u > 1) return std::nullopt;
    return p1 + r * t;
}

size_t EdgeCount(const Collider2DShape& s) {
    // Four points make four edges in a polygon, whose last edge returns to the first point, but
    // three in a chain.
    if (s.kind == Collider2DShape::Kind::Polygon) return s.points.size();
    return s.points.empty() ? 0 : s.points.size() - 1;
}

std::pair<Vector2, Vector2> Edge(const Collider2DShape& s, size_t i) {
    return {s.points[i], s.points[(i + 1) % s.points.size()]};
}

void AddContact(std::vector<Vector2>* contacts, Vector2 p) {
    if (!contacts) return;
    for (Vector2 c : *contacts)
        if ((c - p).sqrMagnitude() <= kSame * kSame) return;
    contacts->push_back(p);
}

bool CircleOverlap(const Collider2DShape& c, const Collider2DShape& o, std::vector<Vector2>* contacts) {
    if (o.kind == Collider2DShape::Kind::Circle) {
        Vector2 d = o.center - c.center;
        float dist = d.magnitude();
        if (dist > c.radius + o.radius) return false;
        // The middle of the overlap along the line between the centres.
        Vector2 n = dist > 0 ? d / dist : Vector2{};
        // With radii 2 and 1 and centres 2 apart, the overlap runs from 1 to 2 along the line, and
        // the contact lands at 2 - 1 / 2 = 1.5. Equal centres leave n at zero, so the contact is
        // the centre itself.
        AddContact(contacts, c.center + n * (c.radius - (c.radius + o.radius - dist) / 2));
        return true;
    }
    float best = std::numeric_limits<float>::infinity();
    Vector2 closest;
    for (size_t i = 0; i < EdgeCount(o); ++i) {
        auto [a, b] = Edge(o, i);
        Vector2 p = ClosestOnSegment(c.center, a, b);
        float d2 = (p - c.center).sqrMagnitude();
        if (d2 < best) {
            best = d2;
            closest = p;
        }
    }
    // A small circle deep inside a polygon reaches no edge, so its centre is tested too. The
    // contact is still the nearest point of the outline.
    if (best > c.radius * c.radius && !ShapeContains(o, c.center)) return false;
    AddContact(contacts, closest);
    return true;
}

}  // namespace

void Collider2DShape::SetCircle(Vector2 c, float r) {
    kind = Kind::Circle;
    points.clear();
    center = c;
    radius = std::fabs(r);
    valid = Finite(c) && std::isfinite(radius);
    min = {c.x - radius, c.y - radius};
    max = {c.x + radius, c.y + radius};
}

void Collider2DShape::SetPoints(Kind k) {
    kind = k;
    valid = points.size() >= (k == Kind::Polygon ? 3u : 2u);
    // The box keeps its previous values here, so valid has to be checked before min and max are
    // read.
    if (!valid) return;
    min = max = points[0];
    for (Vector2 p : points) {
        if (!Finite(p)) {
            valid = false;
            return;
        }
        min = Vector2::Min(min, p);
        max = Vector2::Max(max, p);
    }
}

bool ShapesOverlap(const Collider2DShape& a, const Collider2DShape& b, std::vector<Vector2>* contacts) {
    using Kind = Collider2DShape::Kind;
    if (!a.valid || !b.valid || !a.BoxesOverlap(b)) return false;
    if (a.kind == Kind::Circle) return CircleOverlap(a, b, contacts);
    // The circle goes first because CircleOverlap expects it there; the contacts are world points,
    // so the swap doesn't change their meaning.
    if (b.kind == Kind::Circle) return CircleOverlap(b, a, contacts);
    if (a.kind == Kind::Chain && b.kind == Kind::Chain) return false;
    bool touch = false;
    // The loops run on after the first hit because each crossing may add a contact.
    for (size_t i = 0; i < EdgeCount(a); ++i) {
        auto [p1, p2] = Edge(a, i);
        for (size_t j = 0; j < EdgeCount(b); ++j) {
            auto [q1, q2] = Edge(b, j);
            if (auto at = SegmentsMeet(p1, p2, q1, q2)) {
                touch = true;
                AddContact(contacts, *at);
            }
        }
    }
    // A shape wholly inside the other crosses no edge.
    auto inside = [&](const Collider2DShape& from, const Collider2DShape& in) {
        if (in.kind != Kind::Polygon) return;
        for (Vector2 p : from.points)
            if (ShapeContains(in, p)) {
                touch = true;
                AddContact(contacts, p);
            }
    };
    // Either shape may be the inner one, so both directions are tried. When outlines cross, this
    // also adds the corners that lie within the other polygon.
    inside(a, b);
    inside(b, a);
    return touch;
}

bool ShapeContains(const Collider2DShape& s, Vector2 p) {
    using Kind = Collider2DShape::Kind;
    if (!s.valid || !Finite(p)) return false;
    if (s.kind == Kind::Circle) return (p - s.center).sqrMagnitude() <= s.radius * s.radius;
    if (p.x < s.min.x || p.x > s.max.x || p.y < s.min.y || p.y > s.max.y) return false;
    // Points on the outline count as inside. They are settled here because the crossing test below
    // would accept some borders and reject others.
    for (size_t i = 0; i < EdgeCount(s); ++i) {
        auto [a, b] = Edge(s, i);
        if ((ClosestOnSegment(p, a, b) - p).sqrMagnitude() <= kSame * kSame) return true;
    }
    if (s.kind == Kind::Chain) return false;
    // Even-odd rule: a ray to the right crosses the outline an odd number of times.
    bool in = false;
    // Index j trails i and starts at the last point, so the closing edge is included.
    for (size_t i = 0, j = s.points.size() - 1; i < s.points.size(); j = i++) {
        Vector2 a = s.points[i], b = s.points[j];
        // Comparing both ends with the same strict test counts a corner shared by two edges
        // consistently, and skips level edges, so b.y - a.y is never zero in the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

std::optional<ShapeRayHit> RaycastShape(const Collider2DShape& s, Vector2 origin, Vector2 direction,
                                        float maxDistance) {
    using Kind = Collider2DShape::Kind;
    if (!s.valid || !Finite(origin) || !Finite(direction)) return std::nullopt;
    // A chain has no inside, so a ray starting on one goes on to the edge test.
    if (s.kind != Kind::Chain && ShapeContains(s, origin)) return ShapeRayHit{origin, -direction, 0};
    if (s.kind == Kind::Circle) {
        Vector2 oc = origin - s.center;
        float b = Vector2::Dot(oc, direction);
        // With a unit direction the equation is t * t + 2 * b * t + c = 0. From (-3,0) along (1,0)
        // towards a unit circle at the origin, b is -3, disc is 1 and t is 2: the hit is at
        // (-1,0).
        float disc = b * b - (oc.sqrMagnitude() - s.radius * s.radius);
        if (disc < 0) return std::nullopt;
        // Only the nearer root matters, since a ray starting inside has already returned.
        float t = -b - std::sqrt(disc);
        if (t < 0 || t > maxDistance) return std::nullopt;
        Vector2 at = origin + direction * t;
        return ShapeRayHit{at, (at - s.center).normalized(), t};
    }
    std::optional<ShapeRayHit> best;
    for (size_t i = 0; i < EdgeCount(s); ++i) {
        auto [a, b] = Edge(s, i);
        Vector2 e = b - a;
        float denom = Cross(direction, e);
        if (std::fabs(denom) <= 1e-12f) continue;
        Vector2 ao = a - origin;
        float t = Cross(ao, e) / denom;
        float u = Cross(ao, direction) / denom;
        if (t < 0 || u < 0 || u > 1 || t > maxDistance || (best && t >= best->distance)) continue;
        Vector2 n = Vector2{e.y, -e.x}.normalized();
        // The normal is turned to face the ray's start, so the winding of the points doesn't
        // matter and a chain can be hit from either side.
        if (Vector2::Dot(n, direction) > 0) n = -n;
        best = ShapeRayHit{origin + direction * t, n, t};
    }
    return best;
}

}  // namespace VornEngine
