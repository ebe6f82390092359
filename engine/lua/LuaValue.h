#pragma once
// How the engine's value types live in Lua: each value is a full userdata holding its own copy,
// with the metatable of its type. A value pushed is copied in, a value read is copied out, so
// Lua never holds a reference into C++.
#include <lua.hpp>

#include <cstddef>
#include <string>
#include <type_traits>

#include "engine/Bounds.h"
#include "engine/Color.h"
#include "engine/DateTime.h"
#include "engine/Quaternion.h"
#include "engine/Ray.h"
#include "engine/Rect.h"
#include "engine/Vector.h"

namespace VornEngine::Lua {

struct ValueTypeInfo {
    std::string name;  // full dotted name, set when the type is bound
    size_t size;
};

template <class T>
struct IsValueType : std::false_type {};
template <>
struct IsValueType<Vector2> : std::true_type {};
template <>
struct IsValueType<Vector3> : std::true_type {};
template <>
struct IsValueType<Vector4> : std::true_type {};
template <>
struct IsValueType<Quaternion> : std::true_type {};
template <>
struct IsValueType<Color> : std::true_type {};
template <>
struct IsValueType<Rect> : std::true_type {};
template <>
struct IsValueType<Bounds> : std::true_type {};
template <>
struct IsValueType<Ray> : std::true_type {};
template <>
struct IsValueType<Ray2D> : std::true_type {};
template <>
struct IsValueType<DateTime> : std::true_type {};

// Registered on first use, so that the error messages can name a value's type.
ValueTypeInfo* RegisterValueType(ValueTypeInfo* info);

template <class T>
ValueTypeInfo* ValueInfoOf() {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    static ValueTypeInfo info{"", sizeof(T)};
    static ValueTypeInfo* registered = RegisterValueType(&info);
    return registered;
}

// The value of type `info` at idx, or nullptr. Runs no metamethod.
void* ToValue(lua_State* L, int idx, const ValueTypeInfo* info);
// The type of the value at idx when it is one of ours, else nullptr.
const ValueTypeInfo* ValueTypeOf(lua_State* L, int idx);
// Pushes a new value of type `info` and returns its storage (uninitialised).
void* NewValue(lua_State* L, const ValueTypeInfo* info);
// Pushes the metatable of `info` in this state, making it on first use.
void PushValueMetatable(lua_State* L, const ValueTypeInfo* info);

// A value in its userdata, for methods that change it in place (`bounds:Encapsulate(p)`).
template <class T>
struct ValueRef {
    T* value;
};

}  // namespace VornEngine::Lua
