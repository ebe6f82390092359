/*
 * Lets Lua set the link click callback; the pointer handling comes with the bound EventTrigger
 * base.
 */
#include "scene/TMP_TextEventHandler_ZV.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"

using namespace VornEngine::Lua;

void BindTMP_TextEventHandler_ZV(lua_State* L) {
    using T = TMP_TextEventHandler_ZV;
    Class<T>(L, "TMP_TextEventHandler_ZV")
        .base<VornEngine::EventTrigger>()
        .field("LinkClickEvent", &T::LinkClickEvent);
}
