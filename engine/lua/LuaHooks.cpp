#include "engine/lua/LuaHooks.h"

#include <map>
#include <stdexcept>

#include "engine/lua/LuaBinding.h"

namespace VornEngine::Lua {
namespace {

std::map<std::string, HookTable*>& Tables() {
    static std::map<std::string, HookTable*> tables;
    return tables;
}

HookTable& TableOf(const std::string& className) {
    HookTable* t = LuaHooks::Find(className);
    if (!t) throw std::invalid_argument("no replaceable operations in class " + className);
    return *t;
}

struct LuaHooksTag {};

}  // namespace

HookTable::HookTable(std::string className, std::vector<Method> methods)
    : className_(std::move(className)), methods_(std::move(methods)), slots_(methods_.size()) {
    Tables()[className_] = this;
}

HookTable::~HookTable() {
    auto it = Tables().find(className_);
    if (it != Tables().end() && it->second == this) Tables().erase(it);
}

size_t HookTable::SlotOf(const std::string& method, int arity) const {
    std::optional<size_t> found;
    for (size_t i = 0; i < methods_.size(); ++i) {
        if (methods_[i].name != method) continue;
        if (arity >= 0 && methods_[i].arity >= 0 && methods_[i].arity != arity) continue;
        if (found)
            throw std::invalid_argument(className_ + "." + method +
                                        " has overloads: give the argument count");
        found = i;
    }
    if (!found) throw std::invalid_argument("no replaceable operation " + className_ + "." + method);
    return *found;
}

void HookTable::Set(const std::string& method, int arity, LuaFunction fn) {
    size_t slot = SlotOf(method, arity);
    if (fn)
        slots_[slot] = std::move(fn);
    else
        slots_[slot].reset();
}

void HookTable::Clear() {
    for (auto& s : slots_) s.reset();
}

HookTable* LuaHooks::Find(const std::string& className) {
    auto it = Tables().find(className);
    return it == Tables().end() ? nullptr : it->second;
}

void LuaHooks::Bind(lua_State* L) {
    Class<LuaHooksTag>(L, "VornEngine.LuaHooks")
        .function("Install",
                  [](std::string cls, std::string method, LuaFunction fn, std::optional<int> arity) {
                      if (!fn) throw std::invalid_argument("Install needs a function");
                      TableOf(cls).Set(method, arity.value_or(-1), std::move(fn));
                  })
        .function("Remove", [](std::string cls, std::string method, std::optional<int> arity) {
            TableOf(cls).Set(method, arity.value_or(-1), LuaFunction());
        });
}

}  // namespace VornEngine::Lua
