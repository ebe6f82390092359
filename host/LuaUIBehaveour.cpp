#include "host/LuaUIBehaveour.h"

#include "host/ZVLuaEnv.h"

namespace ZVFwk::Core {

void LuaUIBehaveour::Start() {
    ZVLuaEnv::QelEvent("ui", "start", luaCtx);
    if (startCb) startCb();
}

void LuaUIBehaveour::OnDestroy() {
    ZVLuaEnv::QelEvent("ui", "destroy", luaCtx);
}

}  // namespace ZVFwk::Core
