#pragma once
// The whole Lua surface as the player builds it: every folder's bindings, in the player's order.
// For tests that link every folder's library.
#include <lua.hpp>

#include "assets/AssetsBindings.h"
#include "host/HostBindings.h"
#include "launcher/LauncherBindings.h"
#include "platform/PlatformBindings.h"
#include "scene/SceneBindings.h"
#include "ui/UiBindings.h"

namespace VornTest {

inline void BindWholeSurface(lua_State* L) {
    ZVFwk::Core::RegisterHostBindings(L);
    RegisterPlatformBindings(L);
    RegisterLauncherBindings(L);
    RegisterAssetsBindings(L);
    RegisterUiBindings(L);
    RegisterSceneBindings(L);
}

}  // namespace VornTest
