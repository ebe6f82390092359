/*
 * Publishes the launcher's texts to Lua as static fields of one class. Each entry pairs a name for
 * the scripts with the address of the C++ string, so there is no second table of texts to keep in
 * step.
 */
#include "launcher/LauncherBindings.h"

#include "engine/lua/LuaBinding.h"
#include "launcher/Language_config.h"

using namespace VornEngine::Lua;

// Has to run on a machine before its scripts use Language_config. The strings live outside the
// machine, so a text replaced by a script stays replaced when another machine is bound later in
// the same process.
void BindLanguage_config(lua_State* L) {
    // Scripts depend on the quoted names, unusual spellings such as erro_down_md5TextTip included,
    // so renaming a C++ member need not change its quoted name. The compiler checks that the
    // member exists but not that it belongs to the name beside it: since all are strings, a
    // crossed pair would still build. A text added to the class stays invisible to scripts until
    // it gets an entry here.
    Class<Language_config>(L, "Language_config")
        .staticField("titleTextTip", &Language_config::titleTextTip)
        .staticField("permissionTextTip", &Language_config::permissionTextTip)
        .staticField("permissionAgainTextTip", &Language_config::permissionAgainTextTip)
        .staticField("erro_down_md5TextTip", &Language_config::erro_down_md5TextTip)
        .staticField("titleTextNetworkError", &Language_config::titleTextNetworkError)
        .staticField("contentTextNetworkError", &Language_config::contentTextNetworkError)
        .staticField("titleTextHttpError", &Language_config::titleTextHttpError)
        .staticField("contentTextHttpError", &Language_config::contentTextHttpError)
        .staticField("titleTextUpdatePackage", &Language_config::titleTextUpdatePackage)
        .staticField("contentTextUpdatePackage", &Language_config::contentTextUpdatePackage)
        .staticField("contentTextUpdatePackageEX", &Language_config::contentTextUpdatePackageEX)
        .staticField("contentTextUpdatePackageMB", &Language_config::contentTextUpdatePackageMB)
        .staticField("contentTextDiscardPackage", &Language_config::contentTextDiscardPackage)
        .staticField("contentTextRestart", &Language_config::contentTextRestart)
        .staticField("tipTextNull", &Language_config::tipTextNull)
        .staticField("tipTextOnlineParam", &Language_config::tipTextOnlineParam)
        .staticField("tipTextUnzipAb", &Language_config::tipTextUnzipAb)
        .staticField("tipTextCopy", &Language_config::tipTextCopy)
        .staticField("tipTextMd5File", &Language_config::tipTextMd5File)
        .staticField("tipTextCheckMd5", &Language_config::tipTextCheckMd5)
        .staticField("tipTextUpdateAb", &Language_config::tipTextUpdateAb)
        .staticField("tipTextCheckLua", &Language_config::tipTextCheckLua)
        .staticField("tipTextUpdateLua", &Language_config::tipTextUpdateLua)
        .staticField("tipTextUnzipLua", &Language_config::tipTextUnzipLua)
        .staticField("tipTextServerList", &Language_config::tipTextServerList)
        .staticField("tipTextRetryGetOnlineParam", &Language_config::tipTextRetryGetOnlineParam)
        .staticField("tipTextUpdateAPK", &Language_config::tipTextUpdateAPK)
        .staticField("tipiosdownapk", &Language_config::tipiosdownapk)
        .staticField("tipinstallapk", &Language_config::tipinstallapk)
        .staticField("speedinfo", &Language_config::speedinfo)
        .staticField("down_err", &Language_config::down_err)
        .staticField("btngo", &Language_config::btngo)
        .staticField("btnno", &Language_config::btnno)
        .staticField("tip", &Language_config::tip);
}
