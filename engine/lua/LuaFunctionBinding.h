#pragma once
// Turns C++ callables into Lua functions. A callable's arguments are read with Stack<Arg>; its
// result (a value, a std::tuple of values, or nothing) is pushed. Several callables under one
// name form an overload set, chosen by argument count and then by argument types.
#include <lua.hpp>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/lua/LuaStack.h"

namespace VornEngine::Lua {

template <class F>
struct FnTraits : FnTraits<decltype(&F::operator())> {};
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
    using Ret = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> : FnTraits<R (*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (*)(A...)> {};

struct Overload {
    int arity;
    std::function<bool(lua_State*)> matches;
    std::function<int(lua_State*)> call;
};

struct OverloadSet {
    std::string name;
    std::vector<Overload> overloads;
};

// A Lua value that receives the raw state: the callable reads its own arguments.
struct RawState {
    lua_State* L;
};

template <class T>
struct IsTuple : std::false_type {};
template <class... T>
struct IsTuple<std::tuple<T...>> : std::true_type {};

template <class R>
int PushResult(lua_State* L, R&& r) {
    using D = std::decay_t<R>;
    if constexpr (IsTuple<D>::value) {
        CheckStack(L, static_cast<int>(std::tuple_size_v<D>));
        std::apply([L](auto&&... v) { (Lua::Push(L, std::forward<decltype(v)>(v)), ...); },
                   std::forward<R>(r));
        return static_cast<int>(std::tuple_size_v<D>);
    } else {
        Lua::Push(L, std::forward<R>(r));
        return 1;
    }
}

template <class Fn, class R, class... A, size_t... I>
Overload MakeOverload(Fn fn, std::tuple<A...>*, std::index_sequence<I...>) {
    Overload o;
    o.arity = static_cast<int>(sizeof...(A));
    o.matches = [](lua_State* L) {
        (void)L;
        return (StackOf<A>::Is(L, static_cast<int>(I) + 1) && ...);
    };
    o.call = [fn](lua_State* L) -> int {
        (void)L;
        if constexpr (std::is_void_v<R>) {
            fn(StackOf<A>::Get(L, static_cast<int>(I) + 1)...);
            return 0;
        } else {
            return PushResult(L, fn(StackOf<A>::Get(L, static_cast<int>(I) + 1)...));
        }
    };
    return o;
}

template <class Fn>
Overload MakeOverload(Fn fn) {
    using Traits = FnTraits<Fn>;
    using Args = typename Traits::Args;
    if constexpr (std::is_same_v<Args, std::tuple<RawState>>) {
        Overload o;
        o.arity = -1;  // any count
        o.matches = [](lua_State*) { return true; };
        o.call = [fn](lua_State* L) -> int { return fn(RawState{L}); };
        return o;
    } else {
        return MakeOverload<Fn, typename Traits::Ret>(fn, static_cast<Args*>(nullptr),
                                                      std::make_index_sequence<std::tuple_size_v<Args>>{});
    }
}

// The object of a method call; a destroyed or missing object is an error.
template <class T>
T* Self(T* self) {
    if (!self) throw std::runtime_error("attempt to use a destroyed or missing host object");
    return self;
}

// Member function pointers become callables taking the object first.
template <class T, class R, class... A>
auto MemberCallable(R (T::*pm)(A...)) {
    return [pm](T* self, A... a) -> R { return (Self(self)->*pm)(std::forward<A>(a)...); };
}
template <class T, class R, class... A>
auto MemberCallable(R (T::*pm)(A...) const) {
    return [pm](T* self, A... a) -> R { return (Self(self)->*pm)(std::forward<A>(a)...); };
}
template <class T, class R, class... A>
auto MemberCallable(R (T::*pm)(A...) noexcept) {
    return [pm](T* self, A... a) -> R { return (Self(self)->*pm)(std::forward<A>(a)...); };
}
template <class T, class R, class... A>
auto MemberCallable(R (T::*pm)(A...) const noexcept) {
    return [pm](T* self, A... a) -> R { return (Self(self)->*pm)(std::forward<A>(a)...); };
}

template <class Fn>
auto AsCallable(Fn fn) {
    if constexpr (std::is_member_function_pointer_v<Fn>) {
        return MemberCallable(fn);
    } else {
        return fn;
    }
}
// Sets table[name] to a Lua function of the overload, or adds the overload to the set
// already stored there.
void AddOverload(lua_State* L, int tableIdx, const std::string& name, Overload overload);

// Sets table[name] (table at tableIdx) to the callable, as an overload of what is there.
template <class Fn>
void SetFunction(lua_State* L, int tableIdx, const std::string& name, Fn fn) {
    AddOverload(L, tableIdx, name, MakeOverload(AsCallable(fn)));
}

// Pushes a Lua function calling `fn` (not part of any table).
void PushOverloadClosure(lua_State* L, const std::string& name, Overload overload);

template <class R, class... A>
void Stack<std::function<R(A...)>>::Push(lua_State* L, const std::function<R(A...)>& fn) {
    if (!fn) {
        lua_pushnil(L);
        return;
    }
    PushOverloadClosure(L, "callback", MakeOverload(fn));
}

}  // namespace VornEngine::Lua
