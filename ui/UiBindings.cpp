#include "ui/UiBindings.h"

void RegisterUiBindings(lua_State* L) {
    BindPageView(L);
    BindButtonEx(L);
    BindClick(L);
    BindDrag(L);
    BindInputFieldEx(L);
    BindLoadingBar(L);
}
