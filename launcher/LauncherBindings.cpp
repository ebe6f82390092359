#include "launcher/LauncherBindings.h"

#include "launcher/Language_config.lua.h"
#include "launcher/Launcher.lua.h"
#include "launcher/LauncherDownLoad.lua.h"
#include "launcher/LauncherSpine.lua.h"
#include "launcher/LauncherTool.lua.h"
#include "launcher/LauncherUI.lua.h"
#include "launcher/Launcher_param.lua.h"
#include "launcher/Param_config.lua.h"

void RegisterLauncherBindings(lua_State* L) {
    BindLauncher_param(L);
    BindLauncherTool(L);
    BindParam_config(L);
    BindLanguage_config(L);
    BindLauncherUI(L);
    BindLauncherSpine(L);
    BindLauncher(L);
    BindLauncherDownLoad(L);
}
