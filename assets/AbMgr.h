#pragma once
// The asset bundle manager the scripts load every asset through: a static class over one
// AbCore with the first generation's rules (dependency lists asked of the manifest at every
// walk, a cycle ends the walk with an error, assets always kept by name, downloads in the
// service's default fragment). Main thread only; the scripts call it by these names.
#include <optional>
#include <string>

#include "assets/AbCore.h"

class AbMgr {
public:
    AbMgr() = delete;
    // The manager's tables and fields, made at first use.
    static AbCore& core();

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
    static void LoadAb(AbItem::Ptr item, AbItem::AbFunc cb, bool Async) {
        core().LoadAb(std::move(item), std::move(cb), Async, nullptr);
    }
    static bool CheckItemMd5(AbItem::Ptr item) { return core().CheckItemMd5(std::move(item)); }
    static void DownLoadAB(AbItem::Ptr item, AbItem::AbFunc cb, bool Async) {
        core().DownLoadAB(std::move(item), std::move(cb), Async, nullptr);
    }
    static void _LoadAb(AbItem::Ptr item, AbItem::AbFunc cb, bool Async) {
        core()._LoadAb(std::move(item), std::move(cb), Async);
    }
    static VornEngine::SpriteAsset* LoadAtlasAsset(VornEngine::SpriteAtlas* atlas, const std::string& name) {
        return core().LoadAtlasAsset(atlas, name);
    }
};
