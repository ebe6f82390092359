#pragma once
// Attaches one of the Lua lifecycle components to a scene object by its full class name.
#include <string>

namespace VornEngine {
class Component;
class SceneObject;
}  // namespace VornEngine

namespace ZVFwk::Core {

class Lua {
public:
    // `name` is "ZVFwk.Core.LuaUIBehaveour", "ZVFwk.Core.DestroyEvent" or
    // "ZVFwk.Core.LuaUIUpdateBehaveour" (exact): returns the object's component of that class,
    // added when it has none. Any other name returns nullptr and changes nothing. The
    // components are made by the binding layer's component factory, which their bindings fill.
    static VornEngine::Component* AddComponent(VornEngine::SceneObject* gameobject, const std::string& name);
};

}  // namespace ZVFwk::Core
