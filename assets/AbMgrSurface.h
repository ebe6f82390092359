#pragma once
// The Lua members that AbMgr and AbMgrV2 share, written once for both.
#include <optional>
#include <string>

#include "assets/AbCore.h"
#include "engine/lua/LuaBinding.h"

// The members both managers show the scripts; `Mgr` is AbMgr or AbMgrV2.
template <class Mgr>
VornEngine::Lua::Class<Mgr>& BindManagerCommon(VornEngine::Lua::Class<Mgr>& c) {
    c.staticProperty(
         "download_err_func", [] { return Mgr::core().download_err_func; },
         [](AbCore::ErrFunc f) { Mgr::core().download_err_func = std::move(f); })
        .staticProperty(
            "unloadFlag", [] { return Mgr::core().unloadFlag; }, [](bool v) { Mgr::core().unloadFlag = v; })
        .staticProperty(
            "mod", [] { return Mgr::core().mod; }, [](std::string v) { Mgr::core().mod = std::move(v); })
        .staticProperty(
            "ab_path", [] { return Mgr::core().ab_path; },
            [](std::string v) { Mgr::core().ab_path = std::move(v); })
        .function("Init", [] { Mgr::Init(); })
        .function("ShowInfo", [](std::optional<std::string> id) { Mgr::ShowInfo(id); })
        .function("GetManifest", [] { return Mgr::GetManifest(); })
        .function("GetAbItem",
                  [](std::string n, std::optional<std::string> tag) { return Mgr::GetAbItem(n, tag); })
        .function("SubAbRef", [](std::string n) { Mgr::SubAbRef(n); })
        .function("UnLoadItem", [](std::string n) { Mgr::UnLoadItem(n); })
        .function("UnLoad", [](std::optional<std::string> tag) { Mgr::UnLoad(tag); })
        .function("DoLoad",
                  [](std::optional<VornEngine::AssetType> tp, std::string ab, std::string asset,
                     AbItem::AssetFunc cb, bool async) { Mgr::DoLoad(tp, ab, asset, std::move(cb), async); })
        .function("_LoadAb", [](AbItem::Ptr i, AbItem::AbFunc cb, bool async) { Mgr::_LoadAb(i, cb, async); })
        .function("LoadAtlasAsset",
                  [](VornEngine::SpriteAtlas* a, std::string n) { return Mgr::LoadAtlasAsset(a, n); });
    return c;
}
