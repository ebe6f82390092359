#pragma once
// Switches multi-touch off for the whole application when it starts. Main thread only.
#include "engine/Component.h"

class InputController : public VornEngine::Component {
protected:
    void Start() override;
};
