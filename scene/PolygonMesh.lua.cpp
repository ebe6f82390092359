/*
 * Exposes the polygon's fields and its two calls to Lua. Writing a field leaves the shown mesh as
 * it is, so a script calls refresh_polygon after its changes.
 */
#include "scene/PolygonMesh.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"

using namespace VornEngine::Lua;

void BindPolygonMesh(lua_State* L) {
    using T = PolygonMesh;
    Class<T>(L, "PolygonMesh")
        .base<VornEngine::Component>()
        .field("pos", &T::pos)
        .field("sortingLayerName", &T::sortingLayerName)
        .field("sortingOrder", &T::sortingOrder)
        .field("color", &T::color)
        .method("refresh_polygon", &T::refresh_polygon)
        .method("GetPosList", &T::GetPosList);
}
