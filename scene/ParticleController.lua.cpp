/*
 * Registers the particle recolouring component with Lua.
 */
#include "scene/ParticleController.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"

using namespace VornEngine::Lua;

void BindParticleController(lua_State* L) {
    // SetParticColor acts on whichever system the field holds at that moment, so assign the field
    // first.
    Class<ParticleController>(L, "ParticleController")
        .base<VornEngine::Component>()
        .field("_particleSystem", &ParticleController::_particleSystem)
        .method("SetParticColor", &ParticleController::SetParticColor);
}
