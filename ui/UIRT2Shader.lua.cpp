/*
 * Lets Lua ask whether the blur is recorded and drop it; the component's next OnPreRender records
 * it again.
 */
#include "ui/UIRT2Shader.h"
#include "engine/lua/LuaBinding.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindUIRT2Shader(lua_State* L) {
    Class<UIRT2Shader>(L, "UIRT2Shader")
        .base<VornEngine::Component>()
        .property("Initialized", [](UIRT2Shader* s) { return Self(s)->Initialized(); })
        .method("Cleanup", [](UIRT2Shader* s) { Self(s)->Cleanup(); });
}
