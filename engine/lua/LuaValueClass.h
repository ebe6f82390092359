#pragma once
// Binding an engine value type under its full dotted name in the root table "host":
//
//   ValueClass<Vector3>(L, "VornEngine.Vector3")
//       .function("New", [](float x, float y, float z) { return Vector3{x, y, z}; })  // static
//       .field("x", &Vector3::x)                                  // v.x (read and write)
//       .property("magnitude", [](const Vector3& v) { return v.magnitude(); })  // read-only
//       .method("Encapsulate", [](ValueRef<Bounds> b, Vector3 p) { b.value->Encapsulate(p); })
//       .meta("__add", [](const Vector3& a, const Vector3& b) { return a + b; });
//
// A write to a field changes the Lua value only: values are copies, never views of C++ state.
// Callables take the value as `const T&` (a copy) or as ValueRef<T> (the value in its userdata).
#include <lua.hpp>

#include <cstring>
#include <string>
#include <utility>

#include "engine/lua/LuaClassTable.h"
#include "engine/lua/LuaFunctionBinding.h"
#include "engine/lua/LuaSurface.h"
#include "engine/lua/LuaValue.h"

namespace VornEngine::Lua {

template <class T>
class ValueClass {
public:
    // `toString` gives __tostring; __eq compares two values of this type (false for any other).
    ValueClass(lua_State* L, std::string dottedName, std::string (*toString)(const T&)) : L_(L) {
        ValueTypeInfo* info = ValueInfoOf<T>();
        info->name = std::move(dottedName);
        RecordBoundValueType(L_, info);
        PushValueMetatable(L_, info);
        lua_pushstring(L_, info->name.c_str());
        lua_setfield(L_, -2, "__name");
        lua_pop(L_, 1);
        PushClassTable(L_, info->name);
        lua_pop(L_, 1);
        meta("__tostring", toString);
        meta("__eq", [](RawState s) {
            void* a = ToValue(s.L, 1, ValueInfoOf<T>());
            void* b = ToValue(s.L, 2, ValueInfoOf<T>());
            lua_pushboolean(s.L, a && b && *static_cast<const T*>(a) == *static_cast<const T*>(b));
            return 1;
        });
    }

    template <class Fn>
    ValueClass& function(const std::string& name, Fn fn) {
        PushClassTable(L_, ValueInfoOf<T>()->name);
        SetFunction(L_, -1, name, fn);
        lua_pop(L_, 1);
        return *this;
    }

    template <class Fn>
    ValueClass& method(const std::string& name, Fn fn) {
        return Member("methods", name, fn);
    }

    template <class Fn>
    ValueClass& property(const std::string& name, Fn getter) {
        return Member("getters", name, getter);
    }

    template <class V>
    ValueClass& field(const std::string& name, V T::*member) {
        Member("getters", name, [member](const T& v) -> V { return v.*member; });
        return Member("setters", name, [member](ValueRef<T> r, V value) { r.value->*member = value; });
    }

    // A metamethod; several under one name are overloads told apart by argument types.
    template <class Fn>
    ValueClass& meta(const char* name, Fn fn) {
        PushValueMetatable(L_, ValueInfoOf<T>());
        SetFunction(L_, -1, name, fn);
        lua_pop(L_, 1);
        return *this;
    }

private:
    template <class Fn>
    ValueClass& Member(const char* which, const std::string& name, Fn fn) {
        MemberTablesChanged(L_);
        PushValueMetatable(L_, ValueInfoOf<T>());
        lua_getfield(L_, -1, which);
        SetFunction(L_, -1, name, fn);
        lua_pop(L_, 2);
        return *this;
    }
    lua_State* L_;
};

}  // namespace VornEngine::Lua
