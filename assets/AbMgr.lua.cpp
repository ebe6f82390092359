#include "assets/AbMgr.h"
#include "assets/AbMgrSurface.h"
#include "assets/AssetsBindings.h"
#include "engine/TextAsset.h"
#include "engine/lua/LuaBinding.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

namespace {

std::map<std::string, Asset*> LiveAssets(const AbItem& item) {
    std::map<std::string, Asset*> out;
    for (const auto& [name, h] : item.assetDic)
        if (h) out[name] = h.get();
    return out;
}

}  // namespace

// The engine's bundle and asset classes that the managers hand to the scripts.
void BindBundleAssets(lua_State* L) {
    Enum<AssetType>(L, "VornEngine.AssetType",
                    {{"Object", AssetType::Object},
                     {"TextAsset", AssetType::TextAsset},
                     {"Texture", AssetType::Texture},
                     {"Sprite", AssetType::Sprite},
                     {"SpriteAtlas", AssetType::SpriteAtlas},
                     {"Material", AssetType::Material},
                     {"SceneTemplate", AssetType::SceneTemplate},
                     {"BundleManifest", AssetType::BundleManifest},
                     {"PlayableAsset", AssetType::PlayableAsset}});
    Class<Asset>(L, "VornEngine.Asset")
        .base<Object>()
        .property("name", [](Asset* a) { return Self(a)->name(); })
        .property("type", [](Asset* a) { return Self(a)->type(); });
    Class<TextAsset>(L, "VornEngine.TextAsset").base<Asset>().property("text", [](TextAsset* t) {
        return Self(t)->text();
    });
    Class<SpriteAsset>(L, "VornEngine.SpriteAsset").base<Asset>();
    Class<SpriteAtlas>(L, "VornEngine.SpriteAtlas")
        .base<Asset>()
        .method("GetSprite", [](SpriteAtlas* a, std::string n) { return Self(a)->GetSprite(n); });
    Class<BundleManifest>(L, "VornEngine.BundleManifest")
        .base<Asset>()
        .method("GetAllAssetBundles", [](BundleManifest* m) { return Self(m)->GetAllAssetBundles(); })
        .method("GetDirectDependencies",
                [](BundleManifest* m, std::string n) { return Self(m)->GetDirectDependencies(n); })
        .method("GetAllDependencies",
                [](BundleManifest* m, std::string n) { return Self(m)->GetAllDependencies(n); });
    Class<AssetBundle>(L, "VornEngine.AssetBundle")
        .base<Object>()
        .property("name", [](AssetBundle* b) { return Self(b)->name(); })
        .method("Contains", [](AssetBundle* b, std::string n) { return Self(b)->Contains(n); });
}

void BindAbItem(lua_State* L) {
    Class<AbItem>(L, "AbItem")
        .constructor<>()
        .property(
            "state", [](AbItem* i) { return std::string(AbItem::StateName(Self(i)->state)); },
            [](AbItem* i, std::string s) {
                auto st = AbItem::ParseState(s);
                if (!st) throw std::invalid_argument("state is \"init\", \"loading\" or \"loaded\"");
                Self(i)->state = *st;
            })
        .field("path", &AbItem::path)
        .field("abName", &AbItem::abName)
        .field("tag", &AbItem::tag)
        .field("refCount", &AbItem::refCount)
        .field("ab", &AbItem::ab)
        .property("assetDic", [](AbItem* i) { return LiveAssets(*Self(i)); })
        .property("assetStateDic",
                  [](AbItem* i) {
                      std::map<std::string, std::string> out;
                      for (const auto& [n, s] : Self(i)->assetStateDic) out[n] = AbItem::AssetStateName(s);
                      return out;
                  })
        .property("LoadAbFinishList",
                  [](AbItem* i) {
                      return std::vector<AbItem::AbFunc>(Self(i)->LoadAbFinishList.begin(),
                                                         Self(i)->LoadAbFinishList.end());
                  })
        .property("LoadAssetFinishDic",
                  [](AbItem* i) {
                      std::map<std::string, std::vector<AbItem::AssetFunc>> out;
                      for (const auto& [n, q] : Self(i)->LoadAssetFinishDic) out[n] = {q.begin(), q.end()};
                      return out;
                  })
        .method("LoadAbFinish", [](AbItem* i) { Self(i)->LoadAbFinish(); })
        .method("LoadAssetFinish",
                [](AbItem* i, std::string key, Asset* obj) { Self(i)->LoadAssetFinish(key, obj); });
}

void BindAbMgr(lua_State* L) {
    Class<AbMgr> c(L, "AbMgr");
    BindManagerCommon(c)
        .function("LoadAb", [](AbItem::Ptr i, AbItem::AbFunc cb, bool async) { AbMgr::LoadAb(i, cb, async); })
        .function("CheckItemMd5", [](AbItem::Ptr i) { return AbMgr::CheckItemMd5(i); })
        .function("DownLoadAB",
                  [](AbItem::Ptr i, AbItem::AbFunc cb, bool async) { AbMgr::DownLoadAB(i, cb, async); });
}
