#pragma once
// An editor-authored record naming one widget or object of a view and its components.
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace ZVFwk::Core {

class BindUI {
public:
    std::string name;
    VornEngine::Handle<VornEngine::Object> compentName;  // typically the component itself
    std::string desc;
    VornEngine::Handle<VornEngine::SceneObject> gameObject;
    // Component to text, in the order authored.
    std::vector<std::pair<VornEngine::Handle<VornEngine::Component>, std::string>> coms;
    bool showComponents = false;  // an editor display switch
};

}  // namespace ZVFwk::Core
