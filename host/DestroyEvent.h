#pragma once
// Reports the destruction of a scene object that Lua tracks: a "res"/"destroy" event with the
// object's instance identifier as decimal text.
#include "engine/Component.h"

namespace ZVFwk::Core {

class DestroyEvent : public VornEngine::Component {
protected:
    void OnDestroy() override;
};

}  // namespace ZVFwk::Core
