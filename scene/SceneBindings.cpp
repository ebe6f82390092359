/*
 * Runs the scene folder's class binders one after another on the same Lua state; a newly declared
 * binder has no effect through this registration until it is called here.
 */
#include "scene/SceneBindings.h"

void RegisterSceneBindings(lua_State* L) {
    BindcommandParam(L);
    BindParticleController(L);
    BindTransformCtrl(L);
    BindVornEngineObjectExtention(L);
    BindSpineSlotCtrl(L);
    BindSpineGhostGenerate(L);
    BindSpineGhost(L);
    BindInitTimeLine(L);
    BindColliderCircle(L);
    BindColliderCommon(L);
    BindPositionToV3Int(L);
    BindPolygonMesh(L);
    BindTMP_TextEventHandler_ZV(L);
    BindEffectProfTest(L);
    BindTestCs(L);
    BindUILineTest(L);
}
