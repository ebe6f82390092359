/*
 * Registers the sequence asset holder with Lua, its list available as a field and through a
 * getter.
 */
#include "scene/InitTimeLine.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"

using namespace VornEngine::Lua;

void BindInitTimeLine(lua_State* L) {
    // The lambda's deduced return type drops the reference, so the getter hands over a copy of the
    // list.
    Class<InitTimeLine>(L, "InitTimeLine")
        .base<VornEngine::Component>()
        .field("playableAssets", &InitTimeLine::playableAssets)
        .method("GetPlayableAssetList", [](InitTimeLine* t) { return Self(t)->GetPlayableAssetList(); });
}
