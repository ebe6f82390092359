#pragma once
// The Lua surface of the scene folder: one binder per class, each beside its class in
// <Class>.lua.cpp, and the registration that runs them all.
#include <lua.hpp>

// Binds every scene component of the system into L.
void RegisterSceneBindings(lua_State* L);

void BindcommandParam(lua_State* L);               // commandParam
void BindTransformCtrl(lua_State* L);              // TransformCtrl, MoveState, SpecialMoveState
void BindVornEngineObjectExtention(lua_State* L);  // VornEngineObjectExtention
void BindTMP_TextEventHandler_ZV(lua_State* L);    // TMP_TextEventHandler_ZV
void BindEffectProfTest(lua_State* L);             // EffectProfTest
void BindTestCs(lua_State* L);                     // TestCs
void BindUILineTest(lua_State* L);                 // UILineTest
