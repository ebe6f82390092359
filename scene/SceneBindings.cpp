#include "scene/SceneBindings.h"

void RegisterSceneBindings(lua_State* L) {
    BindcommandParam(L);
    BindTransformCtrl(L);
    BindVornEngineObjectExtention(L);
    BindTMP_TextEventHandler_ZV(L);
    BindEffectProfTest(L);
    BindTestCs(L);
    BindUILineTest(L);
}
