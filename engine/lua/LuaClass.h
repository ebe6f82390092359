#pragma once
// Binding a C++ class to Lua under its full dotted name in the root table "host".
#include <lua.hpp>

#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/EnumNames.h"
#include "engine/SceneObject.h"
#include "engine/lua/ComponentFactory.h"
#include "engine/lua/LuaClassTable.h"
#include "engine/lua/LuaFunctionBinding.h"
#include "engine/lua/LuaSurface.h"

namespace VornEngine::Lua {

template <class T>
class Class {
public:
    Class(lua_State* L, std::string dottedName) : L_(L) {
        ClassInfo& info = InfoOf<T>();
        info.name = std::move(dottedName);
        if constexpr (std::is_base_of_v<Object, T>) {
            info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
            RegisterEngineClass(typeid(T), &info);
        }
        if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T> &&
                      std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            ComponentFactory::Register(
                info.name, [](SceneObject* o) -> Component* { return o->GetComponent<T>(); },
                [](SceneObject* o) -> Component* { return o->AddComponent<T>(); });
        RecordBoundClass(L_, &info);
        PushClassMetatable(L_, &info);
        lua_pushstring(L_, info.name.c_str());
        lua_setfield(L_, -2, "__name");
        lua_pop(L_, 1);
        PushClassTable(L_, info.name);
        lua_pop(L_, 1);
    }

    template <class B>
    Class& base() {
        static_assert(std::is_base_of_v<B, T>);
        ClassInfo& info = InfoOf<T>();
        info.base = &InfoOf<B>();
        info.toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        MemberTablesChanged(L_);
        return *this;
    }

    // A static function: host.Name.fn(...)
    template <class Fn>
    Class& function(const std::string& name, Fn fn) {
        PushClassTable(L_, InfoOf<T>().name);
        SetFunction(L_, -1, name, fn);
        lua_pop(L_, 1);
        return *this;
    }

    // A method: obj:fn(...). A member function pointer, or a callable taking T* first.
    template <class Fn>
    Class& method(const std::string& name, Fn fn) {
        PushMemberTable("methods");
        SetFunction(L_, -1, name, fn);
        lua_pop(L_, 1);
        return *this;
    }

    // A handle to an engine object reads as the object, or nil once it is destroyed.
    template <class V>
    Class& field(const std::string& name, Handle<V> T::*member) {
        return property(
            name, [member](T* self) -> V* { return (Self(self)->*member).get(); },
            [member](T* self, V* v) { Self(self)->*member = v; });
    }

    template <class V>
    Class& field(const std::string& name, V T::*member) {
        return property(
            name, [member](T* self) -> V { return Self(self)->*member; },
            [member](T* self, V v) { Self(self)->*member = std::move(v); });
    }

    // getter: a const member function or a callable taking T*; setter: a member function, a
    // callable taking (T*, value), or nullptr for a read-only property.
    template <class G, class S = std::nullptr_t>
    Class& property(const std::string& name, G getter, S setter = nullptr) {
        PushMemberTable("getters");
        SetFunction(L_, -1, name, getter);
        lua_pop(L_, 1);
        if constexpr (!std::is_null_pointer_v<S>) {
            PushMemberTable("setters");
            SetFunction(L_, -1, name, setter);
            lua_pop(L_, 1);
        }
        return *this;
    }

    template <class V>
    Class& staticField(const std::string& name, Handle<V>* variable) {
        return staticProperty(
            name, [variable]() -> V* { return variable->get(); }, [variable](V* v) { *variable = v; });
    }

    template <class V>
    Class& staticField(const std::string& name, V* variable) {
        return staticProperty(
            name, [variable]() -> V { return *variable; }, [variable](V v) { *variable = std::move(v); });
    }

    template <class G, class S = std::nullptr_t>
    Class& staticProperty(const std::string& name, G getter, S setter = nullptr) {
        PushClassTable(L_, InfoOf<T>().name);
        PushStaticAccessors(L_, -1, "sgetters");
        SetFunction(L_, -1, name, getter);
        lua_pop(L_, 1);
        if constexpr (!std::is_null_pointer_v<S>) {
            PushStaticAccessors(L_, -1, "ssetters");
            SetFunction(L_, -1, name, setter);
            lua_pop(L_, 1);
        }
        lua_pop(L_, 1);
        return *this;
    }

    // host.Name.New(args...) makes a shared object owned by Lua (and whoever else holds it).
    template <class... A>
    Class& constructor() {
        return function("New", [](A... args) { return std::make_shared<T>(std::forward<A>(args)...); });
    }

private:
    void PushMemberTable(const char* which) { Lua::PushMemberTable(L_, &InfoOf<T>(), which); }
    lua_State* L_;
};

// An enumeration: host.<dotted name>.<member> = value.
template <class E = int>
void Enum(lua_State* L, const std::string& dottedName,
          std::initializer_list<std::pair<const char*, E>> members) {
    RecordBoundEnum(L, dottedName);
    PushClassTable(L, dottedName);
    for (auto& [name, value] : members) {
        lua_pushstring(L, name);
        lua_pushinteger(L, static_cast<lua_Integer>(value));
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

// An enumeration from its table of names (engine/EnumNames.h), so that its names are written once.
template <class E, size_t N>
void Enum(lua_State* L, const std::string& dottedName, const EnumName<E> (&table)[N]) {
    RecordBoundEnum(L, dottedName);
    PushClassTable(L, dottedName);
    for (const auto& entry : table) {
        lua_pushstring(L, entry.name);
        lua_pushinteger(L, static_cast<lua_Integer>(entry.value));
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

}  // namespace VornEngine::Lua
