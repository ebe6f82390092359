/*
 * Names the states of a record and empties its two kinds of waiting queue, handing each callback
 * the record or the loaded asset.
 */
#include "assets/AbItem.h"

#include "engine/EngineCallback.h"

using VornEngine::Asset;
using VornEngine::EngineCallback;

const char* AbItem::StateName(AbState state) {
    switch (state) {
        case AbState::Init:
            return "init";
        case AbState::Loading:
            return "loading";
        case AbState::Loaded:
            return "loaded";
    }
    return "init";
}

std::optional<AbState> AbItem::ParseState(const std::string& text) {
    // Compares with StateName's own texts, so both directions agree; unknown text gives no state.
    for (AbState s : {AbState::Init, AbState::Loading, AbState::Loaded})
        if (text == StateName(s)) return s;
    return std::nullopt;
}

const char* AbItem::AssetStateName(AssetLoadState state) {
    return state == AssetLoadState::Loading ? "loading" : "loaded";
}

void AbItem::LoadAbFinish() {
    Ptr self = shared_from_this();  // a callback may drop the manager's hold on the record
    while (!LoadAbFinishList.empty()) {
        AbFunc cb = std::move(LoadAbFinishList.front());
        // Removed before it is called, so a callback that reaches this queue again cannot run
        // itself twice.
        LoadAbFinishList.pop_front();
        if (cb) EngineCallback::Run([&] { cb(self); });
    }
    state = ab ? AbState::Loaded : AbState::Init;
}

void AbItem::LoadAssetFinish(const std::string& key, Asset* obj) {
    Ptr self = shared_from_this();
    VornEngine::Handle<Asset> keep(obj);
    while (true) {
        // Looked up afresh on each pass, because a callback may add to or erase from the map and
        // invalidate an iterator kept across the call.
        auto it = LoadAssetFinishDic.find(key);
        if (it == LoadAssetFinishDic.end()) return;
        if (it->second.empty()) {
            LoadAssetFinishDic.erase(it);
            return;
        }
        AssetFunc cb = std::move(it->second.front());
        it->second.pop_front();
        if (cb) EngineCallback::Run([&] { cb(keep.get()); });
    }
}
