#pragma once
// The Lua surface of the ui folder: one binder per component, each beside its class in
// <Class>.lua.cpp, and the registration that runs them all.
#include <lua.hpp>

// Binds every UI component of the system into L.
void RegisterUiBindings(lua_State* L);

void BindFastGridItemData(lua_State* L);  // FastGridItemData
void BindFastGridItem(lua_State* L);      // FastGridItem
void BindUIScrollRect(lua_State* L);      // UIScrollRect
void BindUIFastGrid(lua_State* L);        // UIFastGrid and UIFastGrid.Constraint
void BindReuseItem(lua_State* L);         // ReuseItem
void BindZVScroll(lua_State* L);          // ZVScroll and ZVScroll.Start_Corner
void BindPageView(lua_State* L);
void BindButtonEx(lua_State* L);
void BindClick(lua_State* L);
void BindDrag(lua_State* L);
void BindInputFieldEx(lua_State* L);
void BindLoadingBar(lua_State* L);
void BindAutoFixScreen(lua_State* L);
void BindFixScreenAuto(lua_State* L);
void BindInputController(lua_State* L);
void BindBackstageEX(lua_State* L);
void BindSpriteAnimation(lua_State* L);
void BindEmojiText(lua_State* L);
void BindGetStrWidth(lua_State* L);
void BindFontNum(lua_State* L);    // Qel.UI.FontNum
void BindFontNumEx(lua_State* L);  // FontNumEx and FontNumEx.HorizontalAlignType
void BindUIRT2Shader(lua_State* L);
