#include "scene/SceneBindings.h"

void RegisterSceneBindings(lua_State* L) {
    BindcommandParam(L);
    BindParticleController(L);
    BindTransformCtrl(L);
    BindVornEngineObjectExtention(L);
}
