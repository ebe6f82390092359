#pragma once
// The record of one bundle in an asset bundle manager (AbMgr, AbMgrV2): its state, path, tag and
// reference count, the loaded bundle and assets, and the callbacks waiting for them. The manager
// that made it owns it and is the only one to change its count; the scripts read every field and
// may write them. Main thread only.
//
// Record state, and who moves it:
//   Init    --LoadAb starts a disk load or a download-->          Loading
//   Loading --waiting queue ran, the bundle is loaded-->           Loaded
//   Loading --waiting queue ran with none (no file, no bundle,
//             download error, "md5_err", "downing")-->             Init   (the next LoadAb retries)
//   Loaded  --LoadAb once the bundle is gone-->                    Loading
// The state is Loading while the queue runs, so callbacks added then run in the same pass.
// Asset state per name: absent --load started--> Loading --result--> Loaded (an asset was
// stored) or absent again (none: nothing is cached, the next request loads again).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/AssetBundle.h"
#include "engine/Object.h"

enum class AbState : uint8_t { Init, Loading, Loaded };
enum class AssetLoadState : uint8_t { Loading, Loaded };

class AbItem : public std::enable_shared_from_this<AbItem> {
public:
    using Ptr = std::shared_ptr<AbItem>;
    using AbFunc = std::function<void(Ptr)>;
    using AssetFunc = std::function<void(VornEngine::Asset*)>;

    // "init", "loading", "loaded".
    static const char* StateName(AbState state);
    static std::optional<AbState> ParseState(const std::string& text);
    static const char* AssetStateName(AssetLoadState state);

    AbState state = AbState::Init;
    std::string path;
    std::string abName;
    std::string tag;
    int32_t refCount = 0;
    VornEngine::Handle<VornEngine::AssetBundle> ab;
    std::map<std::string, VornEngine::Handle<VornEngine::Asset>> assetDic;
    std::map<std::string, AssetLoadState> assetStateDic;
    std::deque<AbFunc> LoadAbFinishList;
    std::map<std::string, std::deque<AssetFunc>> LoadAssetFinishDic;

    // Runs the waiting queue, first in first out, each callback once and protected (an error is
    // logged and the rest still run); then Loaded when the bundle is alive, else Init.
    void LoadAbFinish();
    // Runs the queue of `key` with `obj` the same way, then removes it.
    void LoadAssetFinish(const std::string& key, VornEngine::Asset* obj);

    // The manager's bookkeeping, not seen by the scripts.
    enum class PendingUnload : uint8_t { None, ByCount, Asked };
    std::vector<std::string> heldDeps;  // direct dependencies this record holds one reference on
    PendingUnload pendingUnload = PendingUnload::None;
    int assetLoadsInFlight = 0;
    bool busy() const { return state == AbState::Loading || assetLoadsInFlight > 0; }
};
