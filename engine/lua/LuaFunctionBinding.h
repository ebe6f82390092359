#pragma once
// Turns C++ callables into Lua functions. A callable's arguments are read with Stack<Arg>; its
// result (a value, a std::tuple of values, or nothing) is pushed. Several callables under one
// name form an overload set, chosen by argument count and then by argument types.
#include <lua.hpp>

#include <cstdint>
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

// One signature of a bound name: a test of the arguments and a call, as plain function pointers
// over the callable that `fn` holds.
struct Overload {
    int arity = 0;                          // -1: any count
    bool (*matches)(lua_State*) = nullptr;  // whether the arguments convert
    int (*call)(lua_State*, void* fn) = nullptr;
    std::shared_ptr<void> fn;
    // The Lua function of a name whose first overload this is: it calls this overload at once
    // while it is the only one.
    lua_CFunction direct = nullptr;
};

struct OverloadSet {
    std::string name;
    std::vector<Overload> overloads;
    const void* tag = nullptr;  // marks a live set in its userdata
    // While the set has one overload: its direct function and callable, read by the call
    // without going through the vector; null once a second overload joins or the set is emptied.
    lua_CFunction single = nullptr;
    void* singleFn = nullptr;
};

extern const char kOverloadSetTag;

// The set in the userdata at idx, or nullptr when the value is not one.
inline OverloadSet* ToOverloadSet(lua_State* L, int idx) {
    // A string of that length has no userdata address.
    if (lua_rawlen(L, idx) != sizeof(OverloadSet)) return nullptr;
    auto* set = static_cast<OverloadSet*>(lua_touserdata(L, idx));
    return set && set->tag == &kOverloadSetTag ? set : nullptr;
}

// The Lua function of any overload set: chooses the overload by the arguments.
int DispatchOverloads(lua_State* L);
// With the message of a failed call at the top: raises it as the Lua error of the set's function
// (of the function of that name).
[[noreturn]] void RaiseCallError(lua_State* L, const OverloadSet* set);
[[noreturn]] void RaiseCallError(lua_State* L, const char* name);

// Counts the changes to bound names (an overload added, a set emptied, member tables changed):
// what was remembered of a name under an older count is not used.
inline uint64_t bindingGeneration = 1;

// Runs `call`; a C++ exception leaves its message at the top and gives false.
[[gnu::always_inline]] inline bool GuardedCall(lua_State* L, int (*call)(lua_State*, void*), void* fn,
                                               int& results) {
    try {
        results = call(L, fn);
        return true;
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
    } catch (...) {
        lua_pushstring(L, "unknown C++ exception");
    }
    return false;
}
template <int (*Call)(lua_State*, void*)>
[[gnu::always_inline]] inline bool GuardedCall(lua_State* L, void* fn, int& results) {
    return GuardedCall(L, Call, fn, results);
}

// The Lua function of a name with one signature: no search, the call compiled in. Nothing with a
// destructor lives in its frame when it raises the Lua error. Its upvalue is its set (LuaState
// lets no script replace the upvalues of a C function); a set that a second overload joined or
// that was emptied goes through the search, which checks it.
template <int (*Call)(lua_State*, void*), lua_CFunction This>
int DirectDispatch(lua_State* L) {
    auto* set = static_cast<OverloadSet*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (set->single != This) return DispatchOverloads(L);
    int results = 0;
    if (!GuardedCall<Call>(L, set->singleFn, results)) RaiseCallError(L, set);
    return results;
}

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

template <class Fn, class R, class Args, class Indexes>
struct OverloadOf;
template <class Fn, class R, class... A, size_t... I>
struct OverloadOf<Fn, R, std::tuple<A...>, std::index_sequence<I...>> {
    static bool Matches(lua_State* L) {
        (void)L;
        return (StackOf<A>::Is(L, static_cast<int>(I) + 1) && ...);
    }
    static int Call(lua_State* L, void* f) {
        (void)L;
        Fn& callable = *static_cast<Fn*>(f);
        if constexpr (std::is_void_v<R>) {
            callable(StackOf<A>::Get(L, static_cast<int>(I) + 1)...);
            return 0;
        } else {
            return PushResult(L, callable(StackOf<A>::Get(L, static_cast<int>(I) + 1)...));
        }
    }
    static int Direct(lua_State* L) { return DirectDispatch<&Call, &Direct>(L); }
};

template <class Fn, class R, class... A, size_t... I>
Overload MakeOverload(Fn fn, std::tuple<A...>*, std::index_sequence<I...>) {
    using O = OverloadOf<Fn, R, std::tuple<A...>, std::index_sequence<I...>>;
    Overload o;
    o.arity = static_cast<int>(sizeof...(A));
    o.matches = &O::Matches;
    o.call = &O::Call;
    o.direct = &O::Direct;
    o.fn = std::make_shared<Fn>(std::move(fn));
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
        o.call = [](lua_State* L, void* f) -> int { return (*static_cast<Fn*>(f))(RawState{L}); };
        o.fn = std::make_shared<Fn>(std::move(fn));
        return o;
    } else {
        return MakeOverload<Fn, typename Traits::Ret>(std::move(fn), static_cast<Args*>(nullptr),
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

// The overload set behind the bound function at idx, or nullptr for any other value.
OverloadSet* OverloadSetOf(lua_State* L, int idx);
// Pushes the userdata of the overload set behind the bound function at idx and returns true, or
// pushes nothing and returns false.
bool PushOverloadSetOf(lua_State* L, int idx);
// Calls the set with the arguments on the stack as the bound function would, raising its error as
// a Lua error. Returns the number of results.
int CallOverloadSet(lua_State* L, OverloadSet* set);

template <class R, class... A>
void Stack<std::function<R(A...)>>::Push(lua_State* L, const std::function<R(A...)>& fn) {
    if (!fn) {
        lua_pushnil(L);
        return;
    }
    PushOverloadClosure(L, "callback", MakeOverload(fn));
}

}  // namespace VornEngine::Lua
