#include "assets/EditLoadCheck.h"
#include "assets/AssetsBindings.h"
#include "engine/lua/LuaBinding.h"

using namespace VornEngine::Lua;

void BindEditLoadCheck(lua_State* L) {
    Class<EditLoadCheck>(L, "EditLoadCheck").constructor<>().function("GetSpriteDic", [] {
        return EditLoadCheck::GetSpriteDic();
    });
}
