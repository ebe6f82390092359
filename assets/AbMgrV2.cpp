#include "assets/AbMgrV2.h"

#include "engine/NetworkReachability.h"
#include "engine/lua/LuaBinding.h"
#include "engine/lua/LuaHooks.h"

using namespace VornEngine;
using VornEngine::Lua::HookTable;

namespace {

enum Slot : size_t {
    kIsWifi,
    kInit,
    kShowInfo,
    kGetManifest,
    kGetAbItem,
    kSubAbRef,
    kUnLoadItem,
    kUnLoad,
    kDepsCheck,
    kLoadDeps,
    kDoLoad,
    kLoadAb,
    kCheckItemMd5Item,
    kCheckItemMd5Path,
    kDownLoadAB,
    k_LoadAb,
    kLoadAsset,
    kLoadAtlasAsset,
};

HookTable& Hooks() {
    return AbMgrV2::hooks();
}

}  // namespace

HookTable& AbMgrV2::hooks() {
    static HookTable table("AbMgrV2", {{"IsWifi"},
                                       {"Init"},
                                       {"ShowInfo"},
                                       {"GetManifest"},
                                       {"GetAbItem"},
                                       {"SubAbRef"},
                                       {"UnLoadItem"},
                                       {"UnLoad"},
                                       {"DepsCheck"},
                                       {"LoadDeps"},
                                       {"DoLoad"},
                                       {"LoadAb"},
                                       {"CheckItemMd5", 1},
                                       {"CheckItemMd5", 2},
                                       {"DownLoadAB"},
                                       {"_LoadAb"},
                                       {"LoadAsset"},
                                       {"LoadAtlasAsset"}});
    return table;
}

namespace {

// Each operation asks its hook first; without one it runs the shared steps.
class AbMgrV2Core : public AbCore {
public:
    AbMgrV2Core()
        : AbCore(Rules{.cacheDepsLists = true,
                       .loopSwitch = true,
                       .cacheSwitch = true,
                       .fragmentSize = 10000,
                       .secondGeneration = true}) {}

    void Init() override {
        if (auto* h = Hooks().Find(kInit)) return h->Call();
        AbCore::Init();
    }
    void ShowInfo(const std::optional<std::string>& id) override {
        if (auto* h = Hooks().Find(kShowInfo)) return h->Call(id);
        AbCore::ShowInfo(id);
    }
    BundleManifest* GetManifest() override {
        if (auto* h = Hooks().Find(kGetManifest)) return h->Invoke<BundleManifest*>();
        return AbCore::GetManifest();
    }
    AbItem::Ptr GetAbItem(const std::string& abName, const std::optional<std::string>& tag) override {
        if (auto* h = Hooks().Find(kGetAbItem)) return h->Invoke<AbItem::Ptr>(abName, tag);
        return AbCore::GetAbItem(abName, tag);
    }
    void SubAbRef(const std::string& name) override {
        if (auto* h = Hooks().Find(kSubAbRef)) return h->Call(name);
        AbCore::SubAbRef(name);
    }
    void UnLoadItem(const std::string& name) override {
        if (auto* h = Hooks().Find(kUnLoadItem)) return h->Call(name);
        AbCore::UnLoadItem(name);
    }
    void UnLoad(const std::optional<std::string>& tag) override {
        if (auto* h = Hooks().Find(kUnLoad)) return h->Call(tag);
        AbCore::UnLoad(tag);
    }
    bool DepsCheck(int c, int a, const DepsFunc& cb) override {
        if (auto* h = Hooks().Find(kDepsCheck)) return h->Invoke<bool>(c, a, cb);
        return AbCore::DepsCheck(c, a, cb);
    }
    void LoadDeps(const std::string& abName, DepsFunc cb) override {
        if (auto* h = Hooks().Find(kLoadDeps)) return h->Call(abName, cb);
        AbCore::LoadDeps(abName, std::move(cb));
    }
    void DoLoad(std::optional<AssetType> tp, const std::string& abName, const std::string& assetName,
                AbItem::AssetFunc cb, bool Async) override {
        if (auto* h = Hooks().Find(kDoLoad)) return h->Call(tp, abName, assetName, cb, Async);
        AbCore::DoLoad(tp, abName, assetName, std::move(cb), Async);
    }
    TaskPtr LoadAb(AbItem::Ptr item, AbItem::AbFunc cb, bool Async, ProgressFunc pro) override {
        if (auto* h = Hooks().Find(kLoadAb)) return h->Invoke<TaskPtr>(item, cb, Async, pro);
        return AbCore::LoadAb(std::move(item), std::move(cb), Async, std::move(pro));
    }
    bool CheckItemMd5(AbItem::Ptr item) override {
        if (auto* h = Hooks().Find(kCheckItemMd5Item)) return h->Invoke<bool>(item);
        return AbCore::CheckItemMd5(std::move(item));
    }
    bool CheckItemMd5(const std::string& abName, const std::string& path) override {
        if (auto* h = Hooks().Find(kCheckItemMd5Path)) return h->Invoke<bool>(abName, path);
        return AbCore::CheckItemMd5(abName, path);
    }
    TaskPtr DownLoadAB(AbItem::Ptr item, AbItem::AbFunc cb, bool Async, ProgressFunc pro) override {
        if (auto* h = Hooks().Find(kDownLoadAB)) return h->Invoke<TaskPtr>(item, cb, Async, pro);
        return AbCore::DownLoadAB(std::move(item), std::move(cb), Async, std::move(pro));
    }
    void _LoadAb(AbItem::Ptr item, AbItem::AbFunc cb, bool Async) override {
        if (auto* h = Hooks().Find(k_LoadAb)) return h->Call(item, cb, Async);
        AbCore::_LoadAb(std::move(item), std::move(cb), Async);
    }
    void LoadAsset(AbItem::Ptr item, const std::string& aname, std::optional<AssetType> tp, bool Async,
                   AbItem::AssetFunc cb) override {
        if (auto* h = Hooks().Find(kLoadAsset)) return h->Call(item, aname, tp, Async, cb);
        AbCore::LoadAsset(std::move(item), aname, tp, Async, std::move(cb));
    }
    SpriteAsset* LoadAtlasAsset(SpriteAtlas* atlas, const std::string& name) override {
        if (auto* h = Hooks().Find(kLoadAtlasAsset)) return h->Invoke<SpriteAsset*>(atlas, name);
        return AbCore::LoadAtlasAsset(atlas, name);
    }
};

}  // namespace

AbCore& AbMgrV2::core() {
    Hooks();  // the hook table exists before the first call can ask it
    static AbMgrV2Core instance;
    return instance;
}

bool AbMgrV2::NativeIsWifi() {
    return Network::internetReachability() == NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool AbMgrV2::IsWifi() {
    if (auto* h = Hooks().Find(kIsWifi)) return h->Invoke<bool>();
    return NativeIsWifi();
}
