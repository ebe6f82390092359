#pragma once
// The boot scene's only component: when it starts it loads scene "logo" asynchronously.
#include "engine/Component.h"

class BootScene : public VornEngine::Component {
protected:
    void Start() override;
};
