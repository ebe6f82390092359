/*
 * Exposes the after-image's settings to Lua; its age is not bound, so scripts can change the
 * lifetime but cannot rewind it.
 */
#include "scene/SpineGhost.h"
#include "engine/Texture.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"

using namespace VornEngine::Lua;

void BindSpineGhost(lua_State* L) {
    using T = Qel::UI::SpineGhost;
    Class<T>(L, "Qel.UI.SpineGhost")
        .base<VornEngine::Component>()
        .field("durationTime", &T::durationTime)
        .field("texture", &T::texture)
        .field("color", &T::color);
}
