#pragma once
// Components by the full name of their bound class: binding a component class (Class<T> of a
// default-constructible component) registers "name -> get, add", so that scripts and host code
// add and find components by name without a list of names of their own. Process-wide, like the
// bound classes; filled at binding time and read on the main thread.
#include <string>
#include <string_view>

namespace VornEngine {
class Component;
class SceneObject;
}  // namespace VornEngine

namespace VornEngine::Lua {

class ComponentFactory {
public:
    using GetFn = Component* (*)(SceneObject*);
    using AddFn = Component* (*)(SceneObject*);

    // A second registration of a name replaces the first.
    static void Register(std::string name, GetFn get, AddFn add);
    static bool Has(std::string_view name);
    // The object's first live component of that class (or of one derived from it); nullptr when
    // it has none. An unknown name throws std::invalid_argument.
    static Component* Get(SceneObject* object, std::string_view name);
    // A new component of that class on the object. An unknown name throws std::invalid_argument.
    static Component* Add(SceneObject* object, std::string_view name);
    // The existing component of that class, or a new one.
    static Component* GetOrAdd(SceneObject* object, std::string_view name);
};

}  // namespace VornEngine::Lua
