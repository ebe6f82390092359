/*
 * Maps a component class's bound name to a pair of function pointers, get and add, in a
 * process-wide table whose accesses all take factoryMutex, and runs the chosen function on the
 * scene object after the lock is released.
 */
#include "engine/lua/ComponentFactory.h"

#include <map>
#include <mutex>
#include <stdexcept>

namespace VornEngine::Lua {
namespace {

struct Entry {
    ComponentFactory::GetFn get;
    ComponentFactory::AddFn add;
};

std::mutex factoryMutex;
// Callers hold factoryMutex. The transparent std::less<> lets find take a string_view without
// building a std::string.
std::map<std::string, Entry, std::less<>>& entries() {
    static std::map<std::string, Entry, std::less<>> map;
    return map;
}

Entry Find(std::string_view name) {
    std::lock_guard lock(factoryMutex);
    auto it = entries().find(name);
    if (it == entries().end())
        throw std::invalid_argument("no component class named '" + std::string(name) + "'");
    // Returned by copy, so that the caller runs get or add without the lock, which one thread must
    // not take twice.
    return it->second;
}

SceneObject* Checked(SceneObject* object) {
    if (!object) throw std::invalid_argument("no scene object");
    return object;
}

}  // namespace

void ComponentFactory::Register(std::string name, GetFn get, AddFn add) {
    std::lock_guard lock(factoryMutex);
    entries()[std::move(name)] = Entry{get, add};
}

bool ComponentFactory::Has(std::string_view name) {
    std::lock_guard lock(factoryMutex);
    return entries().find(name) != entries().end();
}

Component* ComponentFactory::Get(SceneObject* object, std::string_view name) {
    Entry e = Find(name);
    return e.get(Checked(object));
}

Component* ComponentFactory::Add(SceneObject* object, std::string_view name) {
    Entry e = Find(name);
    return e.add(Checked(object));
}

Component* ComponentFactory::GetOrAdd(SceneObject* object, std::string_view name) {
    Entry e = Find(name);
    if (Component* existing = e.get(Checked(object))) return existing;
    return e.add(object);
}

}  // namespace VornEngine::Lua
