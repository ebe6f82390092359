#include "launcher/LauncherBindings.h"

void RegisterLauncherBindings(lua_State* L) {
    BindLauncher_param(L);
    BindLauncherTool(L);
    BindParam_config(L);
    BindLanguage_config(L);
    BindLauncherUI(L);
    BindLauncherSpine(L);
    BindLauncher(L);
    BindLauncherDownLoad(L);
    BindLauncherApk(L);
    BindLauncherObb(L);
    BindLauncherLocalRes(L);
    BindLauncherPatch(L);
    BindMd5Handle(L);
    BindZipHandle(L);
    BindZipUtility(L);
    BindBootScene(L);
    BindLogo(L);
    BindFix_src(L);
}
