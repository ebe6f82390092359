#include "assets/AssetsBindings.h"

void RegisterAssetsBindings(lua_State* L) {
    BindABConf(L);
    BindEditLoadCheck(L);
    BindAsyncJust(L);
}
