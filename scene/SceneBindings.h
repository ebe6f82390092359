#pragma once
// The Lua surface of the scene folder: one binder per class, each beside its class in
// <Class>.lua.cpp, and the registration that runs them all.
#include <lua.hpp>

// Binds every scene component of the system into L.
void RegisterSceneBindings(lua_State* L);

void BindcommandParam(lua_State* L);               // commandParam
void BindParticleController(lua_State* L);         // ParticleController
void BindTransformCtrl(lua_State* L);              // TransformCtrl, MoveState, SpecialMoveState
void BindVornEngineObjectExtention(lua_State* L);  // VornEngineObjectExtention
void BindSpineSlotCtrl(lua_State* L);              // SpineSlotCtrl, SpineSlotCtrl.SlotRegionPair
void BindSpineGhostGenerate(lua_State* L);         // Qel.UI.SpineGhostGenerate
void BindSpineGhost(lua_State* L);                 // Qel.UI.SpineGhost
void BindInitTimeLine(lua_State* L);               // InitTimeLine
void BindColliderCircle(lua_State* L);
void BindColliderCommon(lua_State* L);
void BindPositionToV3Int(lua_State* L);
void BindPolygonMesh(lua_State* L);
void BindTMP_TextEventHandler_ZV(lua_State* L);    // TMP_TextEventHandler_ZV
void BindEffectProfTest(lua_State* L);             // EffectProfTest
void BindTestCs(lua_State* L);                     // TestCs
void BindUILineTest(lua_State* L);                 // UILineTest
