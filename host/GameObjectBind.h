#pragma once
// An editor-authored record: a scene object, a name for it, and the name of the component
// that Lua should take from it. Copied by value, like the records it is authored as.
#include <string>

#include "engine/SceneObject.h"

namespace ZVFwk::Core {

struct GameObjectBind {
    VornEngine::Handle<VornEngine::SceneObject> gameObject;
    std::string name;
    std::string compentName;
};

}  // namespace ZVFwk::Core
