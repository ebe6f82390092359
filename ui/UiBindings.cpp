/*
 * Runs the ui binders one after another on one Lua state; a new component needs its binder called
 * here as well as declared in the header.
 */
#include "ui/UiBindings.h"

void RegisterUiBindings(lua_State* L) {
    BindFastGridItemData(L);
    BindFastGridItem(L);
    BindUIScrollRect(L);
    BindUIFastGrid(L);
    BindReuseItem(L);
    BindZVScroll(L);
    BindPageView(L);
    BindButtonEx(L);
    BindClick(L);
    BindDrag(L);
    BindInputFieldEx(L);
    BindLoadingBar(L);
    BindAutoFixScreen(L);
    BindFixScreenAuto(L);
    BindInputController(L);
    BindBackstageEX(L);
    BindSpriteAnimation(L);
    BindEmojiText(L);
    BindGetStrWidth(L);
    BindFontNum(L);
    BindFontNumEx(L);
    BindUIRT2Shader(L);
}
