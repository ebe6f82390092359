#include "assets/AbMgrV2.h"
#include "assets/AbMgrSurface.h"
#include "assets/AssetsBindings.h"
#include "engine/lua/LuaHooks.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

void BindAbMgrV2(lua_State* L) {
    AbMgrV2::hooks();  // Lua may install replacements from now on
    LuaHooks::Bind(L);
    Class<AbMgrV2> c(L, "AbMgrV2");
    BindManagerCommon(c)
        .staticProperty("IsWifi", [] { return AbMgrV2::IsWifi(); })
        .staticProperty(
            "cacheEnable", [] { return AbMgrV2::core().cacheEnable; },
            [](bool v) { AbMgrV2::core().cacheEnable = v; })
        .staticProperty(
            "loopDepsProtect", [] { return AbMgrV2::core().loopDepsProtect; },
            [](bool v) { AbMgrV2::core().loopDepsProtect = v; })
        .staticProperty("abDic", [] { return AbMgrV2::core().abDic; })
        .staticProperty(
            "loadDepsDic", [] { return AbMgrV2::core().loadDepsDic; },
            [](std::map<std::string, std::string> v) { AbMgrV2::core().loadDepsDic = std::move(v); })
        .staticProperty(
            "depsDic", [] { return AbMgrV2::core().depsDic; },
            [](std::map<std::string, std::vector<std::string>> v) { AbMgrV2::core().depsDic = std::move(v); })
        .staticProperty(
            "manifest", [] { return AbMgrV2::core().manifest.get(); },
            [](BundleManifest* m) { AbMgrV2::core().manifest = m; })
        .function("LoadAb", [](AbItem::Ptr i, AbItem::AbFunc cb, bool async,
                               AbCore::ProgressFunc pro) { return AbMgrV2::LoadAb(i, cb, async, pro); })
        .function("CheckItemMd5", [](AbItem::Ptr i) { return AbMgrV2::CheckItemMd5(i); })
        .function("CheckItemMd5", [](std::string n, std::string p) { return AbMgrV2::CheckItemMd5(n, p); })
        .function("DownLoadAB", [](AbItem::Ptr i, AbItem::AbFunc cb, bool async, AbCore::ProgressFunc pro) {
            return AbMgrV2::DownLoadAB(i, cb, async, pro);
        });
}
