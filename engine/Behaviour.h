#pragma once
// The component bases that scripts name: a behaviour is a component that can be switched on and
// off (Component already carries the switch); a script behaviour is the base of components
// written for the game, which routines run on.
#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace VornEngine {

class Behaviour : public Component {
public:
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return enabled() && sceneObject() && sceneObject()->activeInHierarchy(); }
};

class ScriptBehaviour : public Behaviour {};

}  // namespace VornEngine
