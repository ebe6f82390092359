/*
 * Exposes the tile calls and the tile list to Lua. CellOf is not bound, and GetTileBases_list
 * returns a copy, so edits to its result leave tileBases unchanged.
 */
#include "scene/PositionToV3Int.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"

using namespace VornEngine::Lua;

void BindPositionToV3Int(lua_State* L) {
    using T = PositionToV3Int;
    Class<T>(L, "PositionToV3Int")
        .base<VornEngine::Component>()
        .field("tileBases", &T::tileBases)
        .method("SetTile", &T::SetTile)
        .method("GetTile", &T::GetTile)
        .method("HasTile", &T::HasTile)
        .method("ClearTile", &T::ClearTile)
        .method("GetTileBases_list", &T::GetTileBases_list);
}
