#pragma once
// The second-generation asset bundle manager: AbMgr's rules with dependency lists kept in
// depsDic, a per-walk loop protection (loopDepsProtect), the asset cache switch (cacheEnable,
// read when a request starts), the download task handed back with a progress callback, a
// 10,000-byte download fragment, IsWifi, and every operation replaceable from Lua through the
// hook table "AbMgrV2" (engine/lua/LuaHooks.h): a replaced operation is also what the manager
// calls for itself. Main thread only.
#include <optional>
#include <string>

#include "assets/AbCore.h"

namespace VornEngine::Lua {
class HookTable;
}

class AbMgrV2 {
public:
    AbMgrV2() = delete;
    static AbCore& core();
    // The replaceable operations, as Lua names them to LuaHooks.
    static VornEngine::Lua::HookTable& hooks();

    static bool IsWifi();
    // Its own steps, under any hook (what a hook that wraps the native step calls).
    static bool NativeIsWifi();

    static void Init() { core().Init(); }
    static void ShowInfo(const std::optional<std::string>& id) { core().ShowInfo(id); }
    static VornEngine::BundleManifest* GetManifest() { return core().GetManifest(); }
    static AbItem::Ptr GetAbItem(const std::string& abName, const std::optional<std::string>& tag) {
        return core().GetAbItem(abName, tag);
    }
    static void SubAbRef(const std::string& name) { core().SubAbRef(name); }
    static void UnLoadItem(const std::string& name) { core().UnLoadItem(name); }
    static void UnLoad(const std::optional<std::string>& tag) { core().UnLoad(tag); }
    static void DoLoad(std::optional<VornEngine::AssetType> tp, const std::string& abName,
                       const std::string& assetName, AbItem::AssetFunc cb, bool Async) {
        core().DoLoad(tp, abName, assetName, std::move(cb), Async);
    }
    static AbCore::TaskPtr LoadAb(AbItem::Ptr item, AbItem::AbFunc cb, bool Async, AbCore::ProgressFunc pro) {
        return core().LoadAb(std::move(item), std::move(cb), Async, std::move(pro));
    }
    static bool CheckItemMd5(AbItem::Ptr item) { return core().CheckItemMd5(std::move(item)); }
    static bool CheckItemMd5(const std::string& abName, const std::string& path) {
        return core().CheckItemMd5(abName, path);
    }
    static AbCore::TaskPtr DownLoadAB(AbItem::Ptr item, AbItem::AbFunc cb, bool Async,
                                      AbCore::ProgressFunc pro) {
        return core().DownLoadAB(std::move(item), std::move(cb), Async, std::move(pro));
    }
    static void _LoadAb(AbItem::Ptr item, AbItem::AbFunc cb, bool Async) {
        core()._LoadAb(std::move(item), std::move(cb), Async);
    }
    static VornEngine::SpriteAsset* LoadAtlasAsset(VornEngine::SpriteAtlas* atlas, const std::string& name) {
        return core().LoadAtlasAsset(atlas, name);
    }
};
