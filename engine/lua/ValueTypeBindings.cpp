// The engine's value types as the scripts see them: constructors and static helpers in the class
// table, fields and read-only properties on the values, and the arithmetic as metamethods.
#include <charconv>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaValueClass.h"

namespace VornEngine::Lua {
namespace {

// "(1, 2.5, -3)": each component in its shortest form.
std::string Components(std::initializer_list<float> values) {
    // The opening bracket is already in the text, so a size above 1 means a component has been
    // written and the next one needs a separator. An empty list would give "()".
    std::string out = "(";
    for (float v : values) {
        if (out.size() > 1) out += ", ";
        char buf[32];
        // Without a precision argument, to_chars writes the shortest text that reads back as the
        // same float, and it ignores the locale, so the decimal mark is a point everywhere. 32
        // bytes hold any float in this form.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        // If the conversion fails, nothing is appended, because the buffer's content is not valid
        // text then.
        out.append(buf, ec == std::errc{} ? end : buf);
    }
    return out + ")";
}

// The overloads of ToText form one set: BindValueTypes passes &ToText for each type and the
// compiler picks the overload by the value type expected there. A newly bound type therefore needs
// its own overload with the same shape, a const reference in and a string out.
std::string ToText(const Vector2& v) {
    return Components({v.x, v.y});
}
std::string ToText(const Vector3& v) {
    return Components({v.x, v.y, v.z});
}
std::string ToText(const Vector4& v) {
    return Components({v.x, v.y, v.z, v.w});
}
std::string ToText(const Quaternion& q) {
    return Components({q.x, q.y, q.z, q.w});
}
// The prefix tells a colour from a Vector4 with the same numbers: an opaque red prints as RGBA(1,
// 0, 0, 1).
std::string ToText(const Color& c) {
    return "RGBA" + Components({c.r, c.g, c.b, c.a});
}
// The last two numbers are the width and the height, not the far corner: Rect(10, 20, 30, 40)
// starts at x 10 and is 30 wide.
std::string ToText(const Rect& r) {
    return "Rect" + Components({r.x, r.y, r.width, r.height});
}
// Prints the stored extents, while NewBounds takes a size, so the second vector shown is not the
// one the script passed to New.
std::string ToText(const Bounds& b) {
    return "Center: " + ToText(b.center) + ", Extents: " + ToText(b.extents);
}
std::string ToText(const Ray& r) {
    return "Origin: " + ToText(r.origin) + ", Dir: " + ToText(r.direction);
}
std::string ToText(const Ray2D& r) {
    return "Origin: " + ToText(r.origin) + ", Dir: " + ToText(r.direction);
}

using Opt = std::optional<float>;

// Constructors: missing components are 0, except as noted.
Vector2 NewVector2(Opt x, Opt y) {
    // Each component is filled in separately, so a gap is no error: with only y given as 5 the
    // result is (0, 5). The larger vectors follow the same rule.
    return {x.value_or(0), y.value_or(0)};
}
Vector3 NewVector3(Opt x, Opt y, Opt z) {
    return {x.value_or(0), y.value_or(0), z.value_or(0)};
}
Vector4 NewVector4(Opt x, Opt y, Opt z, Opt w) {
    return {x.value_or(0), y.value_or(0), z.value_or(0), w.value_or(0)};
}
// No components: the identity.
Quaternion NewQuaternion(Opt x, Opt y, Opt z, Opt w) {
    // The all-missing case must be tested first. After it, a missing component can only mean an
    // incomplete set, which the next test refuses.
    if (!x && !y && !z && !w) return {};
    // Zeros are not filled in here as they are for the vectors: x, y and z of 0 with a missing w
    // would become four zeros, which is no rotation at all.
    if (!x || !y || !z || !w) throw std::invalid_argument("give all four components or none");
    return {*x, *y, *z, *w};
}
// No components: white; alpha defaults to 1.
Color NewColor(Opt r, Opt g, Opt b, Opt a) {
    if (!r && !g && !b && !a) return {};
    // Only alpha may be left out. New(1, 0, 0) gives red with alpha 1, but alpha without the three
    // colour components ends here with an exception.
    if (!r || !g || !b) throw std::invalid_argument("give r, g and b (and a) or none");
    return {*r, *g, *b, a.value_or(1)};
}
Rect NewRect(Opt x, Opt y, Opt width, Opt height) {
    return {x.value_or(0), y.value_or(0), width.value_or(0), height.value_or(0)};
}
Bounds NewBounds(std::optional<Vector3> center, std::optional<Vector3> size) {
    // The second argument is a size and not extents, hence the factory function in place of
    // filling the two fields directly. Either argument may be missing and is then a default
    // Vector3.
    return Bounds::FromCenterSize(center.value_or(Vector3{}), size.value_or(Vector3{}));
}

// What the vectors share: the arithmetic and the length.
template <class V>
void VectorCommon(ValueClass<V>& c) {
    // V must supply the operators, magnitude, sqrMagnitude, Dot and Lerp used here. The product is
    // registered for both operand orders because Lua hands a metamethod its operands as written: v
    // * 2 arrives as vector and number, 2 * v as number and vector. Division exists only with the
    // vector on the left.
    c.meta("__add", [](const V& a, const V& b) { return a + b; })
        .meta("__sub", [](const V& a, const V& b) { return a - b; })
        .meta("__mul", [](const V& v, float s) { return v * s; })
        .meta("__mul", [](float s, const V& v) { return v * s; })
        .meta("__div", [](const V& v, float s) { return v / s; })
        // Lua passes the operand of a unary minus twice.
        .meta("__unm", [](const V& v, const V&) { return -v; })
        .property("magnitude", [](const V& v) { return v.magnitude(); })
        .property("sqrMagnitude", [](const V& v) { return v.sqrMagnitude(); })
        .function("Dot", [](const V& a, const V& b) { return V::Dot(a, b); })
        .function("Lerp", [](const V& a, const V& b, float t) { return V::Lerp(a, b, t); });
}

}  // namespace

// Binds each value type to the given state under its full VornEngine name. Names registered twice,
// such as __mul or Encapsulate, differ in their parameter types. Members given as field point
// straight at the C++ member, while those given as property with a lone getter are computed from
// the value on reading and offer scripts no way to assign them.
void BindValueTypes(lua_State* L) {
    // The three vector classes are named variables, unlike the types further down, because
    // VectorCommon takes a non-const reference, which a temporary cannot bind to.
    ValueClass<Vector2> v2(L, "VornEngine.Vector2", &ToText);
    v2.function("New", &NewVector2)
        .field("x", &Vector2::x)
        .field("y", &Vector2::y)
        .property("normalized", [](const Vector2& v) { return v.normalized(); })
        .function("Distance", [](const Vector2& a, const Vector2& b) { return Vector2::Distance(a, b); })
        .function("Scale", [](const Vector2& a, const Vector2& b) { return Vector2::Scale(a, b); })
        .function("LerpUnclamped",
                  [](const Vector2& a, const Vector2& b, float t) { return Vector2::LerpUnclamped(a, b, t); })
        .function("Min", [](const Vector2& a, const Vector2& b) { return Vector2::Min(a, b); })
        .function("Max", [](const Vector2& a, const Vector2& b) { return Vector2::Max(a, b); });
    // Adds the operators, the lengths, Dot and Lerp, which is why they are absent from the list
    // above.
    VectorCommon(v2);

    ValueClass<Vector3> v3(L, "VornEngine.Vector3", &ToText);
    v3.function("New", &NewVector3)
        .field("x", &Vector3::x)
        .field("y", &Vector3::y)
        .field("z", &Vector3::z)
        .property("normalized", [](const Vector3& v) { return v.normalized(); })
        .function("Cross", [](const Vector3& a, const Vector3& b) { return Vector3::Cross(a, b); })
        .function("Distance", [](const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b); })
        .function("Scale", [](const Vector3& a, const Vector3& b) { return Vector3::Scale(a, b); })
        .function("LerpUnclamped",
                  [](const Vector3& a, const Vector3& b, float t) { return Vector3::LerpUnclamped(a, b, t); })
        .function("Min", [](const Vector3& a, const Vector3& b) { return Vector3::Min(a, b); })
        .function("Max", [](const Vector3& a, const Vector3& b) { return Vector3::Max(a, b); });
    // The same shared set as for Vector2. Cross is bound above because it is particular to
    // Vector3.
    VectorCommon(v3);

    ValueClass<Vector4> v4(L, "VornEngine.Vector4", &ToText);
    // Vector4 gets just its constructor and fields here and the shared set below. Scripts find no
    // normalized, Distance, Scale, Min, Max or LerpUnclamped on it.
    v4.function("New", &NewVector4)
        .field("x", &Vector4::x)
        .field("y", &Vector4::y)
        .field("z", &Vector4::z)
        .field("w", &Vector4::w);
    VectorCommon(v4);

    // The product has two meanings, quaternion by quaternion and quaternion by vector. The vector
    // must stand on the right, since no form with the vector first is registered, and the order of
    // two quaternions matters because their product is not commutative. Euler accepts one vector
    // or three numbers. The identity is a function, so scripts have to call it.
    ValueClass<Quaternion>(L, "VornEngine.Quaternion", &ToText)
        .function("New", &NewQuaternion)
        .field("x", &Quaternion::x)
        .field("y", &Quaternion::y)
        .field("z", &Quaternion::z)
        .field("w", &Quaternion::w)
        .meta("__mul", [](const Quaternion& a, const Quaternion& b) { return a * b; })
        .meta("__mul", [](const Quaternion& q, const Vector3& v) { return q * v; })
        .property("eulerAngles", [](const Quaternion& q) { return q.eulerAngles(); })
        .property("normalized", [](const Quaternion& q) { return q.normalized(); })
        .function("identity", [] { return Quaternion::identity(); })
        .function("Euler", [](const Vector3& degrees) { return Quaternion::Euler(degrees); })
        .function("Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); })
        .function("AngleAxis",
                  [](float degrees, const Vector3& axis) { return Quaternion::AngleAxis(degrees, axis); })
        .function("Inverse", [](const Quaternion& q) { return Quaternion::Inverse(q); })
        .function("Dot", [](const Quaternion& a, const Quaternion& b) { return Quaternion::Dot(a, b); })
        .function("Angle", [](const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); })
        .function("Normalize", [](const Quaternion& q) { return Quaternion::Normalize(q); })
        .function("Slerp", [](const Quaternion& a, const Quaternion& b,
                              float t) { return Quaternion::Slerp(a, b, t); })
        .function("FromToRotation", [](const Vector3& from, const Vector3& to) {
            return Quaternion::FromToRotation(from, to);
        });

    // Colours do not go through VectorCommon: they also multiply by another colour, and they have
    // no unary minus, length or Dot. A number may stand on either side of the product, but only on
    // the right of a division.
    ValueClass<Color>(L, "VornEngine.Color", &ToText)
        .function("New", &NewColor)
        .field("r", &Color::r)
        .field("g", &Color::g)
        .field("b", &Color::b)
        .field("a", &Color::a)
        .meta("__add", [](const Color& a, const Color& b) { return a + b; })
        .meta("__sub", [](const Color& a, const Color& b) { return a - b; })
        .meta("__mul", [](const Color& a, const Color& b) { return a * b; })
        .meta("__mul", [](const Color& c, float s) { return c * s; })
        .meta("__mul", [](float s, const Color& c) { return c * s; })
        .meta("__div", [](const Color& c, float s) { return c / s; })
        .function("Lerp", [](const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); });

    // New takes a position and a size, MinMaxRect takes the four edges, so the same four numbers
    // generally describe different rectangles. Scripts change a rectangle through x, y, width and
    // height; the edges, corners and centre are read from it.
    ValueClass<Rect>(L, "VornEngine.Rect", &ToText)
        .function("New", &NewRect)
        .function("MinMaxRect", [](float xmin, float ymin, float xmax,
                                   float ymax) { return Rect::MinMaxRect(xmin, ymin, xmax, ymax); })
        .field("x", &Rect::x)
        .field("y", &Rect::y)
        .field("width", &Rect::width)
        .field("height", &Rect::height)
        .property("position", [](const Rect& r) { return r.position(); })
        .property("size", [](const Rect& r) { return r.size(); })
        .property("center", [](const Rect& r) { return r.center(); })
        .property("xMin", [](const Rect& r) { return r.xMin(); })
        .property("xMax", [](const Rect& r) { return r.xMax(); })
        .property("yMin", [](const Rect& r) { return r.yMin(); })
        .property("yMax", [](const Rect& r) { return r.yMax(); })
        .property("min", [](const Rect& r) { return r.min(); })
        .property("max", [](const Rect& r) { return r.max(); })
        .method("Contains", [](const Rect& r, const Vector2& p) { return r.Contains(p); })
        .method("Overlaps", [](const Rect& r, const Rect& o) { return r.Overlaps(o); });

    // Methods that change the box take a ValueRef and write through its pointer, so the change
    // lands in the value the script holds; a const reference serves those that only read.
    // Encapsulate accepts a point or another box. The size is read-only, so a script resizes a box
    // through extents or SetMinMax.
    ValueClass<Bounds>(L, "VornEngine.Bounds", &ToText)
        .function("New", &NewBounds)
        .field("center", &Bounds::center)
        .field("extents", &Bounds::extents)
        .property("size", [](const Bounds& b) { return b.size(); })
        .property("min", [](const Bounds& b) { return b.min(); })
        .property("max", [](const Bounds& b) { return b.max(); })
        .method("SetMinMax",
                [](ValueRef<Bounds> b, const Vector3& lo, const Vector3& hi) { b.value->SetMinMax(lo, hi); })
        .method("Contains", [](const Bounds& b, const Vector3& p) { return b.Contains(p); })
        .method("Intersects", [](const Bounds& b, const Bounds& o) { return b.Intersects(o); })
        .method("Encapsulate", [](ValueRef<Bounds> b, const Vector3& p) { b.value->Encapsulate(p); })
        .method("Encapsulate", [](ValueRef<Bounds> b, const Bounds& o) { b.value->Encapsulate(o); });

    // Unlike the constructors above, New has no optional parameters here: a ray needs both its
    // origin and its direction. Assigning the direction field later writes the member itself and
    // does not run the constructor again.
    ValueClass<Ray>(L, "VornEngine.Ray", &ToText)
        .function("New",
                  [](const Vector3& origin, const Vector3& direction) { return Ray(origin, direction); })
        .field("origin", &Ray::origin)
        .field("direction", &Ray::direction)
        .method("GetPoint", [](const Ray& r, float distance) { return r.GetPoint(distance); });

    // The two-dimensional counterpart of Ray, built from and returning Vector2 values, with the
    // same need for both arguments.
    ValueClass<Ray2D>(L, "VornEngine.Ray2D", &ToText)
        .function("New",
                  [](const Vector2& origin, const Vector2& direction) { return Ray2D(origin, direction); })
        .field("origin", &Ray2D::origin)
        .field("direction", &Ray2D::direction)
        .method("GetPoint", [](const Ray2D& r, float distance) { return r.GetPoint(distance); });
}

}  // namespace VornEngine::Lua
