/*
 * Tells Lua which scene object is going, while its identifier can still be read.
 */
#include "host/DestroyEvent.h"

#include <string>

#include "engine/SceneObject.h"
#include "host/ZVLuaEnv.h"

namespace ZVFwk::Core {

void DestroyEvent::OnDestroy() {
    ZVLuaEnv::ResEvent("res", "destroy", std::to_string(sceneObject()->instanceId()));
}

}  // namespace ZVFwk::Core
