#include "host/DestroyEvent.h"

#include <string>

#include "engine/GameObject.h"
#include "host/ZVLuaEnv.h"

namespace ZVFwk::Core {

void DestroyEvent::OnDestroy() {
    ZVLuaEnv::ResEvent("res", "destroy", std::to_string(gameObject()->GetInstanceID()));
}

}  // namespace ZVFwk::Core
