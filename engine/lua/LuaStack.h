#pragma once
// Conversions between C++ values and the Lua stack. Stack<T>::Push pushes a value;
// Stack<T>::Get converts the value at an index or throws ArgError; Stack<T>::Is tells whether
// the value would convert (overloads are chosen with it).
#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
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

namespace VornEngine::Lua {

class ArgError : public std::runtime_error {
public:
    ArgError(lua_State* L, int idx, const char* expected)
        : std::runtime_error(std::string("bad argument #") + std::to_string(idx) + " (" + expected +
                             " expected, got " + luaL_typename(L, idx) + ")") {}
    explicit ArgError(const std::string& text) : std::runtime_error(text) {}
};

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
        if constexpr (sizeof(T) < sizeof(lua_Integer) || std::is_unsigned_v<T>) {
            if (v < static_cast<lua_Integer>(std::numeric_limits<T>::min()) ||
                (sizeof(T) < sizeof(lua_Integer) &&
                 v > static_cast<lua_Integer>(std::numeric_limits<T>::max())))
                throw ArgError(L, i, "integer in range");
        }
        return static_cast<T>(v);
    }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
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
    static void Push(lua_State* L, T v) { Stack<U>::Push(L, static_cast<U>(v)); }
    static T Get(lua_State* L, int i) { return static_cast<T>(Stack<U>::Get(L, i)); }
    static bool Is(lua_State* L, int i) { return Stack<U>::Is(L, i); }
};

template <>
struct Stack<std::string> {
    static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
    static std::string Get(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TSTRING && lua_type(L, i) != LUA_TNUMBER) throw ArgError(L, i, "string");
        size_t n = 0;
        const char* s = lua_tolstring(L, i, &n);
        return std::string(s, n);
    }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
};

template <>
struct Stack<std::string_view> {
    static void Push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
    // Valid while the value stays on the stack (arguments of a call).
    static std::string_view Get(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TSTRING) throw ArgError(L, i, "string");
        size_t n = 0;
        const char* s = lua_tolstring(L, i, &n);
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
        lua_createtable(L, static_cast<int>(v.size()), 0);
        for (size_t k = 0; k < v.size(); ++k) {
            Stack<T>::Push(L, v[k]);
            lua_rawseti(L, -2, static_cast<lua_Integer>(k + 1));
        }
    }
    static std::vector<T> Get(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TTABLE) throw ArgError(L, i, "table");
        i = lua_absindex(L, i);
        std::vector<T> out;
        lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, i));
        out.reserve(static_cast<size_t>(n));
        for (lua_Integer k = 1; k <= n; ++k) {
            lua_rawgeti(L, i, k);
            try {
                out.push_back(Stack<T>::Get(L, -1));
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
        lua_createtable(L, 0, static_cast<int>(m.size()));
        for (auto& [k, v] : m) {
            lua_pushlstring(L, k.data(), k.size());
            Stack<T>::Push(L, v);
            lua_rawset(L, -3);
        }
    }
    static std::map<std::string, T> Get(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TTABLE) throw ArgError(L, i, "table");
        i = lua_absindex(L, i);
        std::map<std::string, T> out;
        lua_pushnil(L);
        while (lua_next(L, i)) {
            if (lua_type(L, -2) == LUA_TSTRING) {
                try {
                    out.emplace(Stack<std::string>::Get(L, -2), Stack<T>::Get(L, -1));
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

// ---- LuaFunction and LuaTable calls -------------------------------------------------------

template <class... Args>
void LuaFunction::Call(Args&&... args) const {
    lua_State* L = Checked();
    int top = lua_gettop(L);
    Push(L);
    (Lua::Push(L, std::forward<Args>(args)), ...);
    try {
        ProtectedCall(L, sizeof...(Args), 0);
    } catch (...) {
        lua_settop(L, top);
        throw;
    }
    lua_settop(L, top);
}

template <class R, class... Args>
R LuaFunction::Invoke(Args&&... args) const {
    lua_State* L = Checked();
    int top = lua_gettop(L);
    Push(L);
    (Lua::Push(L, std::forward<Args>(args)), ...);
    try {
        ProtectedCall(L, sizeof...(Args), 1);
        R r = StackOf<R>::Get(L, -1);
        lua_settop(L, top);
        return r;
    } catch (...) {
        lua_settop(L, top);
        throw;
    }
}

template <class T>
T LuaTable::Get(const std::string& key) const {
    lua_State* L = Checked();
    int top = lua_gettop(L);
    Push(L);
    lua_getfield(L, -1, key.c_str());
    try {
        T v = StackOf<T>::Get(L, -1);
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
    Push(L);
    Lua::Push(L, std::forward<T>(value));
    lua_setfield(L, -2, key.c_str());
    lua_pop(L, 1);
}

template <class... Args>
void LuaTable::CallMethod(const std::string& name, Args&&... args) const {
    lua_State* L = Checked();
    int top = lua_gettop(L);
    Push(L);
    lua_getfield(L, -1, name.c_str());
    if (lua_type(L, -1) != LUA_TFUNCTION) {
        lua_settop(L, top);
        throw LuaError("no such function " + name, "");
    }
    lua_insert(L, -2);  // function, self
    (Lua::Push(L, std::forward<Args>(args)), ...);
    try {
        ProtectedCall(L, 1 + sizeof...(Args), 0);
    } catch (...) {
        lua_settop(L, top);
        throw;
    }
    lua_settop(L, top);
}

template <class R, class... Args>
R LuaTable::InvokeMethod(const std::string& name, Args&&... args) const {
    lua_State* L = Checked();
    int top = lua_gettop(L);
    Push(L);
    lua_getfield(L, -1, name.c_str());
    if (lua_type(L, -1) != LUA_TFUNCTION) {
        lua_settop(L, top);
        throw LuaError("no such function " + name, "");
    }
    lua_insert(L, -2);
    (Lua::Push(L, std::forward<Args>(args)), ...);
    try {
        ProtectedCall(L, 1 + sizeof...(Args), 1);
        R r = StackOf<R>::Get(L, -1);
        lua_settop(L, top);
        return r;
    } catch (...) {
        lua_settop(L, top);
        throw;
    }
}

}  // namespace VornEngine::Lua
