#include "assets/AssetsBindings.h"

void RegisterAssetsBindings(lua_State* L) {
    BindABConf(L);
    BindEditLoadCheck(L);
    BindAsyncJust(L);
    BindBundleAssets(L);
    BindAbItem(L);
    BindAbMgr(L);
    BindAbMgrV2(L);
}
