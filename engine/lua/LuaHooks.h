#pragma once
// Per-method replacement hooks. A host class that lets Lua replace its operations owns one
// HookTable naming them; Lua installs a function for an operation by class and method name
// (host.VornEngine.LuaHooks.Install), and the operation, when it finds one installed, calls it
// with its own arguments (internal continuations cross as callable Lua functions) in place of
// its own steps and gives back its result. Removing the function restores the native steps.
// Main thread only. A hook whose Lua state has been closed counts as absent.
#include <lua.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/lua/LuaRef.h"

namespace VornEngine::Lua {

class HookTable {
public:
    struct Method {
        std::string name;
        int arity = -1;  // tells overloads of one name apart; -1 when the name has one
    };
    // Registers the table under `className` (replacing an earlier one of that name).
    HookTable(std::string className, std::vector<Method> methods);
    ~HookTable();
    HookTable(const HookTable&) = delete;
    HookTable& operator=(const HookTable&) = delete;

    // The installed replacement of slot `slot` (the index in the method list), or nullptr.
    const LuaFunction* Find(size_t slot) const {
        const auto& f = slots_[slot];
        return f && f->valid() ? &*f : nullptr;
    }
    // Installs or removes (fn empty) the replacement of `method`; `arity` picks an overload
    // (-1: the only method of that name). Throws std::invalid_argument for an unknown method or
    // an ambiguous name.
    void Set(const std::string& method, int arity, LuaFunction fn);
    void Clear();
    const std::string& className() const { return className_; }

private:
    size_t SlotOf(const std::string& method, int arity) const;
    std::string className_;
    std::vector<Method> methods_;
    std::vector<std::optional<LuaFunction>> slots_;
};

class LuaHooks {
public:
    // The table registered under `className`, or nullptr.
    static HookTable* Find(const std::string& className);
    // host.VornEngine.LuaHooks.Install(className, method, fn [, argumentCount]) and
    // host.VornEngine.LuaHooks.Remove(className, method [, argumentCount]).
    static void Bind(lua_State* L);
};

}  // namespace VornEngine::Lua
