/*
 * Exposes the generator's settings to Lua. Scripts start and stop the trail through isGenerate;
 * new values apply to after-images made from then on, while those already made keep what they were
 * given.
 */
#include "scene/SpineGhostGenerate.h"
#include "engine/Material.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"

using namespace VornEngine::Lua;

void BindSpineGhostGenerate(lua_State* L) {
    using T = Qel::UI::SpineGhostGenerate;
    Class<T>(L, "Qel.UI.SpineGhostGenerate")
        .base<VornEngine::Component>()
        .field("ghost", &T::ghost)
        .field("material", &T::material)
        .field("isGenerate", &T::isGenerate)
        .field("durationTime", &T::durationTime)
        .field("intervalTime", &T::intervalTime)
        .field("color", &T::color)
        .field("parent", &T::parent)
        .field("scale", &T::scale);
}
