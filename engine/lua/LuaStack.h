#pragma once
// Conversions between C++ values and the Lua stack. Stack<T>::Push pushes a value;
// Stack<T>::Get converts the value at an index or throws ArgError; Stack<T>::Is tells whether
// the value would convert (overloads are chosen with it).
#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/lua/LuaError.h"
#include "engine/lua/LuaObject.h"
#include "engine/lua/LuaRef.h"
#include "engine/lua/LuaValue.h"

namespace VornEngine::Lua {

// The name of the value at idx in error messages: a host object's class, else its Lua type.
inline const char* ValueTypeName(lua_State* L, int idx) {
    if (Box* box = ToBox(L, idx); box && box->cls && !box->cls->name.empty()) return box->cls->name.c_str();
    if (const ValueTypeInfo* v = ValueTypeOf(L, idx); v && !v->name.empty()) return v->name.c_str();
    return luaL_typename(L, idx);
}

class ArgError : public std::runtime_error {
public:
    ArgError(lua_State* L, int idx, const char* expected)
        : ArgError(idx, std::string(expected) + " expected, got " + ValueTypeName(L, idx)) {}
    // "bad argument #idx (detail)"
    ArgError(int idx, const std::string& detail) : ArgError("argument #" + std::to_string(idx), detail) {}
    // "bad place (detail)"
    ArgError(const std::string& place, const std::string& detail)
        : std::runtime_error("bad " + place + " (" + detail + ")"), detail_(detail) {}
    explicit ArgError(const std::string& text) : std::runtime_error(text), detail_(text) {}
    // What is wrong, without the position: "number expected, got nil".
    const std::string& detail() const { return detail_; }

private:
    std::string detail_;
};

inline void CheckStack(lua_State* L, int slots) {
    if (!lua_checkstack(L, slots)) throw std::runtime_error("Lua stack overflow");
}

template <class T, class Enable = void>
struct Stack;

template <>
struct Stack<bool> {
    static void Push(lua_State* L, bool v) { lua_pushboolean(L, v); }
    static bool Get(lua_State* L, int i) { return lua_toboolean(L, i); }
    static bool Is(lua_State* L, int i) { return lua_isboolean(L, i) || lua_isnoneornil(L, i); }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
    static T Get(lua_State* L, int i) {
        int isInt = 0;
        lua_Integer v = lua_tointegerx(L, i, &isInt);
        if (!isInt) {
            if (lua_type(L, i) == LUA_TNUMBER) throw ArgError(L, i, "number with an integer representation");
            throw ArgError(L, i, "number");
        }
        if (!InRange(v)) throw ArgError(L, i, "integer in range");
        return static_cast<T>(v);
    }
    // Only a number that converts: a float overload is tried for 2.5, a wider one for 300.
    static bool Is(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TNUMBER) return false;
        int isInt = 0;
        lua_Integer v = lua_tointegerx(L, i, &isInt);
        return isInt && InRange(v);
    }
    static bool InRange(lua_Integer v) {
        if constexpr (sizeof(T) < sizeof(lua_Integer) || std::is_unsigned_v<T>) {
            if (v < static_cast<lua_Integer>(std::numeric_limits<T>::min())) return false;
            if constexpr (sizeof(T) < sizeof(lua_Integer))
                if (v > static_cast<lua_Integer>(std::numeric_limits<T>::max())) return false;
        }
        return true;
    }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
    static T Get(lua_State* L, int i) {
        int ok = 0;
        lua_Number v = lua_tonumberx(L, i, &ok);
        if (!ok) throw ArgError(L, i, "number");
        return static_cast<T>(v);
    }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    // Without a fixed underlying type, a value outside the enumerators' range is undefined.
    static_assert(
        requires { T{U{}}; }, "enumerations crossing the binding need a fixed underlying type");
    static void Push(lua_State* L, T v) { Stack<U>::Push(L, static_cast<U>(v)); }
    static T Get(lua_State* L, int i) { return static_cast<T>(Stack<U>::Get(L, i)); }
    static bool Is(lua_State* L, int i) { return Stack<U>::Is(L, i); }
};

template <>
struct Stack<std::string> {
    static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
    static std::string Get(lua_State* L, int i) {
        size_t n = 0;
        const char* s = lua_tolstring(L, i, &n);  // null unless a string or a number
        if (!s) throw ArgError(L, i, "string");
        return std::string(s, n);
    }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
};

template <>
struct Stack<std::string_view> {
    static void Push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
    // Valid while the value stays on the stack (arguments of a call). A number is read as its
    // text, as for std::string.
    static std::string_view Get(lua_State* L, int i) {
        size_t n = 0;
        const char* s = lua_tolstring(L, i, &n);  // null unless a string or a number
        if (!s) throw ArgError(L, i, "string");
        return std::string_view(s, n);
    }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
};

template <>
struct Stack<const char*> {
    static void Push(lua_State* L, const char* v) {
        if (v)
            lua_pushstring(L, v);
        else
            lua_pushnil(L);
    }
};

template <size_t N>
struct Stack<char[N]> {
    static void Push(lua_State* L, const char* v) { lua_pushstring(L, v); }
};

// Byte arrays travel as Lua strings.
template <>
struct Stack<std::vector<uint8_t>> {
    static void Push(lua_State* L, const std::vector<uint8_t>& v) {
        lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
    }
    static std::vector<uint8_t> Get(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TSTRING) throw ArgError(L, i, "string");
        size_t n = 0;
        auto* s = reinterpret_cast<const uint8_t*>(lua_tolstring(L, i, &n));
        return std::vector<uint8_t>(s, s + n);
    }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
};

template <class T>
struct Stack<std::optional<T>> {
    static void Push(lua_State* L, const std::optional<T>& v) {
        if (v)
            Stack<T>::Push(L, *v);
        else
            lua_pushnil(L);
    }
    static std::optional<T> Get(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return std::nullopt;
        return Stack<T>::Get(L, i);
    }
    static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || Stack<T>::Is(L, i); }
};

template <>
struct Stack<LuaFunction> {
    static void Push(lua_State* L, const LuaFunction& f) { f.Push(L); }
    static LuaFunction Get(lua_State* L, int i) {
        if (!lua_isnoneornil(L, i) && lua_type(L, i) != LUA_TFUNCTION) throw ArgError(L, i, "function");
        return LuaFunction(L, i);
    }
    static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_type(L, i) == LUA_TFUNCTION; }
};

template <>
struct Stack<LuaTable> {
    static void Push(lua_State* L, const LuaTable& t) { t.Push(L); }
    static LuaTable Get(lua_State* L, int i) {
        if (!lua_isnoneornil(L, i) && lua_type(L, i) != LUA_TTABLE) throw ArgError(L, i, "table");
        return LuaTable(L, i);
    }
    static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_type(L, i) == LUA_TTABLE; }
};

template <>
struct Stack<LuaRef> {
    static void Push(lua_State* L, const LuaRef& r) { r.Push(L); }
    static LuaRef Get(lua_State* L, int i) { return LuaRef(L, i); }
    static bool Is(lua_State*, int) { return true; }
};

// Pointers to bound classes. A destroyed engine object reads as nullptr.
template <class T>
struct Stack<T*, std::enable_if_t<std::is_class_v<T>>> {
    static void Push(lua_State* L, T* v) { PushObject(L, v); }
    static T* Get(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return nullptr;
        Box* box = ToBox(L, i);
        if (!box) throw ArgError(L, i, ClassName());
        if (!box->get()) return nullptr;
        void* p = CastBox(box, &InfoOf<std::remove_const_t<T>>());
        if (!p) throw ArgError(L, i, ClassName());
        return static_cast<T*>(p);
    }
    static bool Is(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return true;
        Box* box = ToBox(L, i);
        return box && (!box->get() || CastBox(box, &InfoOf<std::remove_const_t<T>>()));
    }
    static const char* ClassName() {
        auto& n = InfoOf<std::remove_const_t<T>>().name;
        return n.empty() ? "host object" : n.c_str();
    }
};

// The engine's value types cross as copies.
template <class T>
struct Stack<T, std::enable_if_t<IsValueType<T>::value>> {
    static void Push(lua_State* L, const T& v) { new (NewValue(L, ValueInfoOf<T>())) T(v); }
    static T Get(lua_State* L, int i) {
        void* p = ToValue(L, i, ValueInfoOf<T>());
        if (!p) throw ArgError(L, i, Name());
        return *static_cast<const T*>(p);
    }
    static bool Is(lua_State* L, int i) { return ToValue(L, i, ValueInfoOf<T>()) != nullptr; }
    static const char* Name() {
        const std::string& n = ValueInfoOf<T>()->name;
        return n.empty() ? "value" : n.c_str();
    }
};

template <class T>
struct Stack<ValueRef<T>> {
    static ValueRef<T> Get(lua_State* L, int i) {
        void* p = ToValue(L, i, ValueInfoOf<T>());
        if (!p) throw ArgError(L, i, Stack<T>::Name());
        return {static_cast<T*>(p)};
    }
    static bool Is(lua_State* L, int i) { return Stack<T>::Is(L, i); }
};

// A handle crosses as its object: nil once the object is destroyed.
template <class T>
struct Stack<Handle<T>> {
    static void Push(lua_State* L, const Handle<T>& h) { PushObject(L, h.get()); }
    static Handle<T> Get(lua_State* L, int i) { return Handle<T>(Stack<T*>::Get(L, i)); }
    static bool Is(lua_State* L, int i) { return Stack<T*>::Is(L, i); }
};

template <class T>
struct Stack<std::shared_ptr<T>> {
    static void Push(lua_State* L, const std::shared_ptr<T>& v) { PushObject(L, v.get(), v); }
    static std::shared_ptr<T> Get(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return nullptr;
        Box* box = ToBox(L, i);
        T* p = Stack<T*>::Get(L, i);
        if (!p) return nullptr;
        if (box->keep) return std::shared_ptr<T>(box->keep, p);
        throw ArgError(L, i, "shared host object");
    }
    static bool Is(lua_State* L, int i) { return Stack<T*>::Is(L, i); }
};

template <class T>
struct Stack<std::vector<T>, std::enable_if_t<!std::is_same_v<T, uint8_t>>> {
    static void Push(lua_State* L, const std::vector<T>& v) {
        CheckStack(L, 3);
        lua_createtable(L, static_cast<int>(std::min<size_t>(v.size(), std::numeric_limits<int>::max())), 0);
        for (size_t k = 0; k < v.size(); ++k) {
            Stack<T>::Push(L, v[k]);
            lua_rawseti(L, -2, static_cast<lua_Integer>(k + 1));
        }
    }
    static std::vector<T> Get(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TTABLE) throw ArgError(L, i, "table");
        CheckStack(L, 3);
        int arg = i;
        i = lua_absindex(L, i);
        std::vector<T> out;
        lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, i));
        out.reserve(static_cast<size_t>(n));
        for (lua_Integer k = 1; k <= n; ++k) {
            lua_rawgeti(L, i, k);
            try {
                out.push_back(Stack<T>::Get(L, -1));
            } catch (const ArgError& e) {
                lua_pop(L, 1);
                throw ArgError(arg, "element " + std::to_string(k) + ": " + e.detail());
            } catch (...) {
                lua_pop(L, 1);
                throw;
            }
            lua_pop(L, 1);
        }
        return out;
    }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TTABLE; }
};

template <class T>
struct Stack<std::map<std::string, T>> {
    static void Push(lua_State* L, const std::map<std::string, T>& m) {
        CheckStack(L, 4);
        lua_createtable(L, 0, static_cast<int>(std::min<size_t>(m.size(), std::numeric_limits<int>::max())));
        for (auto& [k, v] : m) {
            lua_pushlstring(L, k.data(), k.size());
            Stack<T>::Push(L, v);
            lua_rawset(L, -3);
        }
    }
    static std::map<std::string, T> Get(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TTABLE) throw ArgError(L, i, "table");
        CheckStack(L, 4);
        int arg = i;
        i = lua_absindex(L, i);
        std::map<std::string, T> out;
        lua_pushnil(L);
        while (lua_next(L, i)) {
            if (lua_type(L, -2) == LUA_TSTRING) {
                try {
                    std::string key = Stack<std::string>::Get(L, -2);
                    try {
                        out.emplace(std::move(key), Stack<T>::Get(L, -1));
                    } catch (const ArgError& e) {
                        throw ArgError(arg, "field '" + Stack<std::string>::Get(L, -2) + "': " + e.detail());
                    }
                } catch (...) {
                    lua_pop(L, 2);
                    throw;
                }
            }
            lua_pop(L, 1);
        }
        return out;
    }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TTABLE; }
};

// A Lua function where C++ wants a std::function; nil gives an empty function.
template <class R, class... A>
struct Stack<std::function<R(A...)>> {
    static std::function<R(A...)> Get(lua_State* L, int i) {
        LuaFunction f = Stack<LuaFunction>::Get(L, i);
        if (!f) return nullptr;
        return [f](A... args) -> R {
            if constexpr (std::is_void_v<R>)
                f.Call(std::forward<A>(args)...);
            else
                return f.template Invoke<R>(std::forward<A>(args)...);
        };
    }
    static bool Is(lua_State* L, int i) { return Stack<LuaFunction>::Is(L, i); }
    static void Push(lua_State* L, const std::function<R(A...)>& fn);  // in LuaFunctionBinding.h
};

template <class T>
using StackOf = Stack<std::remove_cv_t<std::remove_reference_t<T>>>;

template <class T>
void Push(lua_State* L, T&& value) {
    StackOf<T>::Push(L, std::forward<T>(value));
}

// Stack<T>::Get of the value at the top that came from a field or a result: the error names that
// place instead of the temporary stack slot.
template <class T>
T GetFrom(lua_State* L, const char* what, std::string_view name = {}) {
    try {
        return StackOf<T>::Get(L, -1);
    } catch (const ArgError& e) {
        std::string place(what);
        if (!name.empty()) place.append(" '").append(name).append("'");
        throw ArgError(place, e.detail());
    }
}

// ---- LuaFunction and LuaTable calls -------------------------------------------------------
// Each leaves the stack as it found it, on success and on every error. A string_view result
// would point into a value that is popped before it is returned.

// The message handler goes in first, so that nothing has to move once the arguments are pushed.
template <class... Args>
void LuaFunction::Call(Args&&... args) const {
    lua_State* L = Checked();
    int top = lua_gettop(L);
    try {
        CheckStack(L, static_cast<int>(sizeof...(Args)) + 3);
        lua_pushcfunction(L, TracebackHandler);
        lua_rawgeti(L, LUA_REGISTRYINDEX, holder_->ref());  // Checked: L is the reference's state
        (Lua::Push(L, std::forward<Args>(args)), ...);
        if (lua_pcall(L, sizeof...(Args), 0, top + 1) != LUA_OK) ThrowCallError(L);
    } catch (...) {
        lua_settop(L, top);
        throw;
    }
    lua_settop(L, top);
}

template <class R, class... Args>
R LuaFunction::Invoke(Args&&... args) const {
    static_assert(!std::is_same_v<std::decay_t<R>, std::string_view>, "take std::string");
    lua_State* L = Checked();
    int top = lua_gettop(L);
    try {
        CheckStack(L, static_cast<int>(sizeof...(Args)) + 3);
        lua_pushcfunction(L, TracebackHandler);
        lua_rawgeti(L, LUA_REGISTRYINDEX, holder_->ref());
        (Lua::Push(L, std::forward<Args>(args)), ...);
        if (lua_pcall(L, sizeof...(Args), 1, top + 1) != LUA_OK) ThrowCallError(L);
        R r = GetFrom<R>(L, "result");
        lua_settop(L, top);
        return r;
    } catch (...) {
        lua_settop(L, top);
        throw;
    }
}

template <class T>
T LuaTable::Get(const std::string& key) const {
    static_assert(!std::is_same_v<std::decay_t<T>, std::string_view>, "take std::string");
    lua_State* L = Checked();
    int top = lua_gettop(L);
    try {
        CheckStack(L, 4);
        Push(L);
        ProtectedGetField(L, key);
        T v = GetFrom<T>(L, "field", key);
        lua_settop(L, top);
        return v;
    } catch (...) {
        lua_settop(L, top);
        throw;
    }
}

template <class T>
void LuaTable::Set(const std::string& key, T&& value) const {
    lua_State* L = Checked();
    int top = lua_gettop(L);
    try {
        CheckStack(L, 5);
        Push(L);
        Lua::Push(L, std::forward<T>(value));
        ProtectedSetField(L, key);
    } catch (...) {
        lua_settop(L, top);
        throw;
    }
    lua_settop(L, top);
}

// Pushes the function table[name] and the table after it, or throws "no such function".
inline void PushMethod(lua_State* L, const LuaTable& table, const std::string& name) {
    table.Push(L);
    lua_pushvalue(L, -1);
    ProtectedGetField(L, name);
    if (lua_type(L, -1) != LUA_TFUNCTION) throw LuaError("no such function " + name, "");
    lua_insert(L, -2);  // function, self
}

template <class... Args>
void LuaTable::CallMethod(const std::string& name, Args&&... args) const {
    lua_State* L = Checked();
    int top = lua_gettop(L);
    try {
        CheckStack(L, static_cast<int>(sizeof...(Args)) + 5);
        PushMethod(L, *this, name);
        (Lua::Push(L, std::forward<Args>(args)), ...);
        ProtectedCall(L, 1 + sizeof...(Args), 0);
    } catch (...) {
        lua_settop(L, top);
        throw;
    }
    lua_settop(L, top);
}

template <class R, class... Args>
R LuaTable::InvokeMethod(const std::string& name, Args&&... args) const {
    static_assert(!std::is_same_v<std::decay_t<R>, std::string_view>, "take std::string");
    lua_State* L = Checked();
    int top = lua_gettop(L);
    try {
        CheckStack(L, static_cast<int>(sizeof...(Args)) + 5);
        PushMethod(L, *this, name);
        (Lua::Push(L, std::forward<Args>(args)), ...);
        ProtectedCall(L, 1 + sizeof...(Args), 1);
        R r = GetFrom<R>(L, "result");
        lua_settop(L, top);
        return r;
    } catch (...) {
        lua_settop(L, top);
        throw;
    }
}

}  // namespace VornEngine::Lua
