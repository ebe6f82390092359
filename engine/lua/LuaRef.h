#pragma once
// References from C++ to Lua values: LuaFunction and LuaTable. Copies share one registry
// reference, released on the main thread when the last copy goes.
#include <lua.hpp>

#include <memory>
#include <string>

#include "engine/lua/LuaState.h"

namespace VornEngine::Lua {

class RefHolder {
public:
    RefHolder(std::shared_ptr<StateCore> core, int ref) : core_(std::move(core)), ref_(ref) {}
    ~RefHolder() { core_->Release(ref_); }
    lua_State* state() const { return core_->L; }
    int ref() const { return ref_; }

private:
    std::shared_ptr<StateCore> core_;
    int ref_;
};

class LuaRef {
public:
    LuaRef() = default;
    // References the value at idx (nil gives an empty reference).
    LuaRef(lua_State* L, int idx);
    bool valid() const { return holder_ && holder_->state(); }
    explicit operator bool() const { return valid(); }
    // Pushes the value (nil when empty or when its state is gone). L must be the reference's
    // state or one of its threads; another state throws.
    void Push(lua_State* L) const;
    lua_State* state() const { return holder_ ? holder_->state() : nullptr; }
    bool operator==(const LuaRef& other) const;

protected:
    lua_State* Checked() const;  // the state, or throws when the reference is empty or dead
    std::shared_ptr<RefHolder> holder_;
};

class LuaFunction : public LuaRef {
public:
    using LuaRef::LuaRef;
    // Calls the function; results are dropped. A Lua error is thrown as LuaError. Main thread
    // only: a call from another thread throws std::logic_error before it touches the state.
    template <class... Args>
    void Call(Args&&... args) const;
    // Calls the function and converts its first result (main thread only, as Call).
    template <class R, class... Args>
    R Invoke(Args&&... args) const;

protected:
    // The state to call in: LuaRef::Checked, on the main thread only.
    lua_State* Checked() const;
};

class LuaTable : public LuaRef {
public:
    using LuaRef::LuaRef;
    static LuaTable New(lua_State* L);

    template <class T>
    T Get(const std::string& key) const;
    template <class T>
    void Set(const std::string& key, T&& value) const;
    bool Has(const std::string& key) const;

    // The host interface call: looks up field `name` and calls it with the table first.
    // A field that is not a function fails with "no such function " + name.
    template <class... Args>
    void CallMethod(const std::string& name, Args&&... args) const;
    template <class R, class... Args>
    R InvokeMethod(const std::string& name, Args&&... args) const;
};

}  // namespace VornEngine::Lua
