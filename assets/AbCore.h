#pragma once
// The rules that both asset bundle managers share: records by bundle name with one reference
// per direct dependency, dependency walks, disk loads checked against the remote list's MD5,
// on-demand downloads, asset loads with their waiting queues, and unloading. AbMgr and AbMgrV2
// each own one core (tables of their own); the Rules say where the second generation differs.
// Every operation is virtual so that a replaced operation (AbMgrV2's hooks) is also what the
// core calls for itself. Called from Lua and from engine completions, on the main thread.
//
// - Each record holds one reference on each of its direct dependencies, taken when the record
//   is made and given back when it is unloaded; a request (GetAbItem, DoLoad) takes one more.
// - Every callback put on a queue is called exactly once, with none when the load failed; the
//   failure is reported to download_err_func with its status word where there is one.
// - An unload asked for while a record loads (bundle or asset) waits for the end of that load.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assets/AbItem.h"
#include "engine/BundleManifest.h"
#include "engine/SpriteAtlas.h"
#include "host/DownloadTask.h"

class AbCore {
public:
    using DepsFunc = std::function<void(float pro_count, float all_count)>;
    using ProgressFunc = std::function<void(float)>;
    using ErrFunc = std::function<void(std::string status, std::string abName)>;
    using TaskPtr = std::shared_ptr<Fwk::Util::DownloadTask>;

    struct Rules {
        bool cacheDepsLists = false;  // keep each manifest list in depsDic
        bool loopSwitch = false;      // loopDepsProtect decides what a cycle does
        bool cacheSwitch = false;     // cacheEnable decides whether assets are kept
        int32_t fragmentSize = Fwk::Util::DownloadTask::kDefaultFragmentSize;
        bool secondGeneration = false;  // progress text, folder log line, loadDepsDic
    };

    explicit AbCore(Rules rules);
    virtual ~AbCore() = default;

    // Fields the scripts see.
    ErrFunc download_err_func;
    bool unloadFlag = true;
    std::string mod = "nor";
    std::string ab_path;
    bool cacheEnable = true;
    bool loopDepsProtect = true;
    std::map<std::string, AbItem::Ptr> abDic;
    std::map<std::string, std::string> loadDepsDic;  // names in the dependency walks under way
    std::map<std::string, std::vector<std::string>> depsDic;
    std::map<std::string, bool> residentDic;
    VornEngine::Handle<VornEngine::BundleManifest> manifest;
    bool isInit = false;

    virtual void Init();
    virtual void ShowInfo(const std::optional<std::string>& id);
    virtual VornEngine::BundleManifest* GetManifest();
    virtual AbItem::Ptr GetAbItem(const std::string& abName, const std::optional<std::string>& tag);
    virtual void SubAbRef(const std::string& name);
    virtual void UnLoadItem(const std::string& name);
    virtual void UnLoad(const std::optional<std::string>& tag);
    virtual bool DepsCheck(int c, int a, const DepsFunc& cb);
    virtual void LoadDeps(const std::string& abName, DepsFunc cb);
    virtual void DoLoad(std::optional<VornEngine::AssetType> tp, const std::string& abName,
                        const std::string& assetName, AbItem::AssetFunc cb, bool Async);
    virtual TaskPtr LoadAb(AbItem::Ptr item, AbItem::AbFunc cb, bool Async, ProgressFunc processEx_func);
    virtual bool CheckItemMd5(AbItem::Ptr item);
    virtual bool CheckItemMd5(const std::string& abName, const std::string& path);
    virtual TaskPtr DownLoadAB(AbItem::Ptr item, AbItem::AbFunc cb, bool Async, ProgressFunc processEx_func);
    virtual void _LoadAb(AbItem::Ptr item, AbItem::AbFunc cb, bool Async);
    virtual void LoadAsset(AbItem::Ptr item, const std::string& aname,
                           std::optional<VornEngine::AssetType> tp, bool Async, AbItem::AssetFunc cb);
    virtual VornEngine::SpriteAsset* LoadAtlasAsset(VornEngine::SpriteAtlas* atlas, const std::string& name);

    // Unloads every record's bundle and returns the fields to their first values (tests).
    void Reset();

    // True for a bundle name that stays inside the bundle folder.
    static bool ValidName(const std::string& name);

protected:
    // The dependency closure of `abName`, each name once, dependencies before their dependents;
    // `cycle` tells whether the walk met a name still being walked.
    std::vector<std::string> Closure(const std::string& abName, bool* cycle, bool onlyNew);
    const std::vector<std::string>& DirectDeps(const std::string& name);
    void Report(const std::string& status, const std::string& abName);
    // The waiting queue of a load that ended, then a deferred unload.
    void FinishLoad(const AbItem::Ptr& item);
    void FailLoad(const AbItem::Ptr& item);
    void Settle(const AbItem::Ptr& item);
    void Remove(const AbItem::Ptr& item);
    void FinishAsset(const AbItem::Ptr& item, const std::string& aname, VornEngine::Asset* asset,
                     const AbItem::AssetFunc& direct);
    bool Resident(const AbItem& item) const;
    std::string DownloadFolder(const AbItem& item) const;

private:
    Rules rules_;
    std::vector<std::string> noDeps_;
    std::set<std::string> cyclic_;  // names whose kept list came from a walk that met a cycle
};
