#include "scene/VornEngineObjectExtention.h"
#include "engine/SceneObject.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"

using namespace VornEngine::Lua;

void BindVornEngineObjectExtention(lua_State* L) {
    // Any engine object, or a transform, which lives as long as its object; nil is absent.
    Class<VornEngineObjectExtention>(L, "VornEngineObjectExtention").function("IsNull", [](RawState s) {
        if (lua_isnoneornil(s.L, 1)) {
            lua_pushboolean(s.L, true);
            return 1;
        }
        Box* box = ToBox(s.L, 1);
        if (!box || !box->life) throw ArgError(s.L, 1, "engine object");
        lua_pushboolean(s.L, box->get() == nullptr);
        return 1;
    });
}
