/*
 * Turns a request for a bundle or an asset into a counted record, loads its dependencies and then
 * the bundle itself, and hands results to waiting callbacks. DoLoad takes the record from
 * GetAbItem, walks its closure in LoadDeps, then LoadAb opens the file on disk or goes through
 * DownLoadAB; both ways end in FinishLoad, which runs the record's queue and then a deferred
 * unload. The records in abDic and the manifest are the shared state: Init must have loaded the
 * manifest before DoLoad works. Counts given back through SubAbRef lead to Remove, which releases
 * the dependencies in turn.
 */
#include "assets/AbCore.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/Application.h"
#include "engine/ContainedPath.h"
#include "engine/EngineCallback.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Url.h"
#include "host/Downloader.h"
#include "host/Extension.h"
#include "launcher/LauncherTool.h"
#include "launcher/Launcher_param.h"

using namespace VornEngine;
using Fwk::Util::Downloader;
using Fwk::Util::DownloadResult;

namespace {

constexpr const char* kFinished = "Streaming finished!";

// The "md5" of each bundle that "updata_res_list" names, decoded once per text of the list.
const std::unordered_map<std::string, std::string>& ListedMd5() {
    static std::optional<std::string> text;
    // Needed beside the text: a list that is absent from the start equals the initial empty text,
    // so without this flag its warning would never be logged.
    static bool decoded = false;
    static std::unordered_map<std::string, std::string> md5;
    const std::optional<std::string>& now = Launcher_param::res_list;
    if (decoded && now == text) return md5;
    decoded = true;
    text = now;
    // The map is refilled in place, so a reference returned earlier sees the new list after the
    // text changes.
    md5.clear();
    if (!now || now->empty()) {
        Log::Warning("AbMgr: no remote bundle list; no bundle is checked");
        return md5;
    }
    std::optional<JsonValue> list = Json::Parse(*now);
    const JsonValue* updata = list && list->isObject() ? list->Find("updata_res_list") : nullptr;
    if (!updata || !updata->isObject()) {
        Log::Warning(
            "AbMgr: the remote bundle list has no readable \"updata_res_list\"; no bundle is checked");
        return md5;
    }
    for (const auto& [name, entry] : updata->members()) {
        const JsonValue* m = entry.isObject() ? entry.Find("md5") : nullptr;
        // A listed bundle without a readable digest can never match: it counts as stale.
        md5[name] = m ? m->ToText() : std::string();
    }
    return md5;
}

std::string Fraction(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}

// A missing key gives empty text rather than an error, so a URL built from it merely has an empty
// part.
std::string OnlineText(const char* key) {
    const JsonValue* v =
        Launcher_param::onlineParamDic.isObject() ? Launcher_param::onlineParamDic.Find(key) : nullptr;
    return v ? v->ToText() : std::string();
}

}  // namespace

AbCore::AbCore(Rules rules) : rules_(rules) {
    ab_path = Application::writableDataPath() + "/ver_data/ab/";
}

// Every loaded bundle is unloaded together with its assets, whatever unloadFlag says. Counts are
// not walked, because all records go at once.
void AbCore::Reset() {
    for (auto& [name, item] : abDic)
        if (AssetBundle* b = item->ab.get()) b->Unload(true);
    abDic.clear();
    loadDepsDic.clear();
    depsDic.clear();
    cyclic_.clear();
    residentDic.clear();
    manifest = nullptr;
    isInit = false;
    download_err_func = nullptr;
    unloadFlag = true;
    mod = "nor";
    cacheEnable = true;
    loopDepsProtect = true;
    ab_path = Application::writableDataPath() + "/ver_data/ab/";
}

bool AbCore::ValidName(const std::string& name) {
    ContainedPath::Refusal why = ContainedPath::Refusal::None;
    if (!ContainedPath::Resolve("/bundles", name, &why)) return false;
    // "a/./b" or "a//b" would name the same file under two records.
    if (name.back() == '/' || name.find("//") != std::string::npos || name.find('\\') != std::string::npos)
        return false;
    // Tests each segment for a lone dot. For "a/." the first segment is "a", the second starts at
    // 2 and is ".", so the name is refused; the bound includes the size so that the final segment
    // is always tested.
    for (size_t at = 0; at <= name.size();) {
        size_t end = name.find('/', at);
        if (end == std::string::npos) end = name.size();
        if (name.compare(at, end - at, ".") == 0) return false;
        at = end + 1;
    }
    return true;
}

// Looks up the record's tag, not its bundle name, so one entry covers every record that carries
// the tag; an entry set to false does not count.
bool AbCore::Resident(const AbItem& item) const {
    auto it = residentDic.find(item.tag);
    return it != residentDic.end() && it->second;
}

// The downloader gets folder and name separately, so slashes in the name must stay out of the
// folder: name "ui/icon" with path "/d/ab/ui/icon" gives "/d/ab/". When the path no longer ends in
// the name, its parent directory is used.
std::string AbCore::DownloadFolder(const AbItem& item) const {
    // The record's path is its folder followed by its name.
    if (item.path.size() >= item.abName.size() &&
        item.path.compare(item.path.size() - item.abName.size(), item.abName.size(), item.abName) == 0)
        return item.path.substr(0, item.path.size() - item.abName.size());
    return std::filesystem::path(item.path).parent_path().string() + "/";
}

void AbCore::Report(const std::string& status, const std::string& abName) {
    if (download_err_func) EngineCallback::Run([&] { download_err_func(status, abName); });
}

// The result is overwritten by the next call on the same thread, so a caller must finish with the
// list before asking for another. Without a manifest a bundle has no dependencies.
const std::vector<std::string>& AbCore::DirectDeps(const std::string& name) {
    BundleManifest* m = manifest.get();
    if (!m) return noDeps_;
    thread_local std::vector<std::string> deps;
    deps = m->GetDirectDependencies(name);
    return deps;
}

// Emits a name when its frame has no dependencies left, which puts dependencies first. With A
// needing B and C, and B needing C, the walk finishes C, then B, and returns C, B.
std::vector<std::string> AbCore::Closure(const std::string& abName, bool* cycle, bool onlyNew) {
    // Depth first without recursion: a hostile manifest may be deeper than the stack.
    std::vector<std::string> order;
    if (cycle) *cycle = false;
    BundleManifest* m = manifest.get();
    if (!m) return order;
    enum Mark : uint8_t { Walking, Done };
    std::unordered_map<std::string, Mark> marks;
    struct Frame {
        std::string name;
        std::vector<std::string> deps;
        size_t next = 0;
    };
    std::vector<Frame> stack;
    stack.push_back({abName, m->GetDirectDependencies(abName)});
    marks[abName] = Walking;
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.deps.size()) {
            marks[top.name] = Done;
            // The bottom frame is the requested bundle itself, which is not part of its own
            // dependency list.
            if (stack.size() > 1) order.push_back(std::move(top.name));
            stack.pop_back();
            continue;
        }
        // Copied, and the index advanced, before the push below: growing the stack may move its
        // frames and leave the reference to the top one dangling.
        std::string d = top.deps[top.next++];
        auto it = marks.find(d);
        if (it != marks.end()) {
            // Walking means the name is still on the stack, so this edge closes a cycle, as in A
            // to B to A. A name marked Done was merely reached by a second route and is no cycle.
            if (it->second == Walking && cycle) *cycle = true;
            continue;
        }
        // An existing record took its references when it was made, so its subtree needs no visit.
        if (onlyNew && abDic.count(d)) {
            marks[d] = Done;
            continue;
        }
        marks[d] = Walking;
        std::vector<std::string> deps = m->GetDirectDependencies(d);
        stack.push_back({std::move(d), std::move(deps)});
    }
    return order;
}

// Asks for a synchronous load, yet a missing or stale file starts a download that may end after
// this returns. Then isInit stays false and an error is logged; calling Init again after the
// manifest has arrived sets it.
void AbCore::Init() {
    if (isInit) return;
    if (!manifest) {
        // An existing record is taken straight from the table, since GetAbItem would add one more
        // reference at every retry.
        auto found = abDic.find(BundleManifest::kBundle);
        AbItem::Ptr item =
            found != abDic.end() ? found->second : GetAbItem(BundleManifest::kBundle, "Manifest");
        // Set before the load, so that a count falling to zero in a callback does not unload the
        // manifest's record.
        residentDic["Manifest"] = true;
        LoadAb(
            item,
            [this](AbItem::Ptr it) {
                LoadAsset(it, BundleManifest::kName, AssetType::BundleManifest, false,
                          [this](Asset* a) { manifest = dynamic_cast<BundleManifest*>(a); });
            },
            false, nullptr);
    }
    residentDic["Manifest"] = true;
    isInit = static_cast<bool>(manifest);
    if (!isInit) Log::Error("AbMgr: the dependency manifest of bundle \"ab\" did not load");
}

void AbCore::ShowInfo(const std::optional<std::string>& id) {
    if (id) {
        auto it = abDic.find(*id);
        if (it != abDic.end()) Log::Info("refCount=" + std::to_string(it->second->refCount));
        return;
    }
    std::string text = "abDic.Count=" + std::to_string(abDic.size()) + "\n";
    for (const auto& [name, item] : abDic) text += name + ":" + std::to_string(item->refCount) + "\n";
    Log::Info(text);
}

BundleManifest* AbCore::GetManifest() {
    return manifest.get();
}

// Each call adds one reference, which SubAbRef gives back. The tag matters only when the record is
// made; for an existing record it is ignored.
AbItem::Ptr AbCore::GetAbItem(const std::string& abName, const std::optional<std::string>& tag) {
    if (auto it = abDic.find(abName); it != abDic.end()) {
        ++it->second->refCount;
        return it->second;
    }
    if (!ValidName(abName)) throw std::invalid_argument("bad bundle name \"" + abName + "\"");
    // Records for the dependencies that have none yet, each before its dependents, so that a
    // new record finds its dependencies' records there to take its references on.
    std::vector<std::string> order = Closure(abName, nullptr, true);
    order.push_back(abName);
    AbItem::Ptr made;
    for (const std::string& name : order) {
        if (abDic.count(name)) continue;
        // A refused dependency gets no record. LoadDeps later counts it as ended but not ready, so
        // a load that needs it ends without a result.
        if (!ValidName(name)) {
            Log::Error("AbMgr: the manifest names a bundle outside the bundle folder: \"" + name + "\"");
            continue;
        }
        auto item = std::make_shared<AbItem>();
        item->abName = name;
        item->path = ab_path + name;
        // The requested bundle is the last in the order and is recognised by its address; the
        // given tag goes to it alone, while dependencies are tagged with their own names.
        item->tag = &name == &order.back() && tag ? *tag : name;
        for (const std::string& d : DirectDeps(name)) {
            // Only references really taken are noted in heldDeps, so Remove returns exactly those.
            // For A to B to A, B is made first and finds no record of A, then A takes one on B;
            // the counts thus never form a ring that keeps both alive.
            auto dep = abDic.find(d);
            if (dep == abDic.end()) continue;  // a cycle's way back, or a refused name
            ++dep->second->refCount;
            item->heldDeps.push_back(d);
        }
        abDic[name] = item;
        made = item;
    }
    // The last record made is the requested one. If A needs B and C, and B needs C, with all three
    // new, this leaves A at 1, B at 1 and C at 2.
    made->refCount += 1;
    return made;
}

// In mode "nor" a count stops at zero and reaching it unloads the record unless it is resident. In
// another mode the count is only lowered, and the record waits for UnLoad.
void AbCore::SubAbRef(const std::string& name) {
    auto it = abDic.find(name);
    if (it == abDic.end()) return;
    AbItem::Ptr item = it->second;
    bool nor = mod == "nor";
    if (nor && item->refCount <= 0) return;  // a resident or deferred record at zero stays there
    --item->refCount;
    if (nor && item->refCount <= 0 && !Resident(*item)) {
        if (item->busy()) {
            // An explicit request already pending is stronger and must not be replaced, since a
            // ByCount one lapses if the record is in use again.
            if (item->pendingUnload == AbItem::PendingUnload::None)
                item->pendingUnload = AbItem::PendingUnload::ByCount;
            return;
        }
        UnLoadItem(item->abName);
    }
}

// Unloads whatever the count is. While a load is under way it only leaves a mark, which Settle
// carries out when the load ends.
void AbCore::UnLoadItem(const std::string& name) {
    auto it = abDic.find(name);
    if (it == abDic.end()) return;
    AbItem::Ptr item = it->second;
    if (item->busy()) {
        item->pendingUnload = AbItem::PendingUnload::Asked;
        return;
    }
    Remove(item);
}

void AbCore::Remove(const AbItem::Ptr& item) {
    if (AssetBundle* b = item->ab.get()) b->Unload(unloadFlag);
    // The record leaves the table before its dependencies are released, so a chain of releases
    // that leads back to this name finds nothing to unload twice.
    abDic.erase(item->abName);
    if (rules_.secondGeneration) loadDepsDic.erase(item->abName);
    // The manifest came from this bundle, so it is dropped too, and Init has to run again before
    // DoLoad accepts requests.
    if (item->abName == BundleManifest::kBundle) {
        manifest = nullptr;
        isInit = false;
    }
    // Moved out first, so each reference is returned once even if the releases below unload
    // further records. With A 1, B 1, C 2 in mode "nor", removing A takes B to 0; B's removal
    // takes C to 1, and A's own reference takes it to 0.
    std::vector<std::string> held = std::move(item->heldDeps);
    item->heldDeps.clear();
    for (const std::string& d : held) SubAbRef(d);
}

void AbCore::Settle(const AbItem::Ptr& item) {
    if (item->pendingUnload == AbItem::PendingUnload::None || item->busy()) return;
    AbItem::PendingUnload why = item->pendingUnload;
    item->pendingUnload = AbItem::PendingUnload::None;
    auto it = abDic.find(item->abName);
    // The name may have been unloaded and recorded afresh meanwhile; the new record must not pay
    // for the old one's request.
    if (it == abDic.end() || it->second != item) return;
    // A ByCount request is judged again here, because GetAbItem may have raised the count during
    // the load; an Asked one is carried out regardless.
    if (why == AbItem::PendingUnload::Asked || (mod == "nor" && item->refCount <= 0 && !Resident(*item)))
        UnLoadItem(item->abName);
}

// Names are gathered first, because unloading erases from abDic and may take dependencies along; a
// name already gone is then ignored. Outside mode "nor", a dependency that drops to zero during
// this pass stays until the next call.
void AbCore::UnLoad(const std::optional<std::string>& tagArg) {
    std::vector<std::string> idle;
    for (const auto& [name, item] : abDic) {
        if (Resident(*item)) continue;
        if (!item->ab) continue;
        if (item->refCount > 0) continue;
        if (!item->LoadAbFinishList.empty() || !item->LoadAssetFinishDic.empty() || item->busy()) continue;
        if (tagArg && *tagArg != item->tag) continue;
        idle.push_back(name);
    }
    for (const std::string& name : idle) UnLoadItem(name);
}

// Returns true only when the callback was called; equal counts without a callback still give
// false.
bool AbCore::DepsCheck(int c, int a, const DepsFunc& cb) {
    if (c == a && cb) {
        cb(static_cast<float>(c), static_cast<float>(a));
        return true;
    }
    return false;
}

// Loads the whole closure and calls back once with how many bundles are ready and how many were
// needed; unequal numbers mean failure.
void AbCore::LoadDeps(const std::string& abName, DepsFunc cb) {
    bool cycle = false;
    std::vector<std::string> computed;
    const std::vector<std::string>* deps = nullptr;
    if (rules_.cacheDepsLists) {
        auto it = depsDic.find(abName);
        if (it == depsDic.end()) {
            it = depsDic.emplace(abName, Closure(abName, &cycle, false)).first;
            if (cycle)
                cyclic_.insert(abName);
            else
                cyclic_.erase(abName);
        }
        // A list found in the cache was not walked this time, so whether it holds a cycle comes
        // from the set kept beside it.
        cycle = cyclic_.count(abName) > 0;
        deps = &it->second;
    } else {
        computed = Closure(abName, &cycle, false);
        deps = &computed;
    }
    int total = static_cast<int>(deps->size());
    bool protectedWalk = rules_.loopSwitch && loopDepsProtect;
    // Without protection nothing is loaded. For A to B to A the list is just B, so the callback
    // gets 0 of 1, which DoLoad reads as failure.
    if (cycle && !protectedWalk) {
        Log::Error("AbMgr: the dependencies of \"" + abName + "\" form a cycle");
        if (cb) EngineCallback::Run([&] { cb(0.0f, static_cast<float>(total)); });
        return;
    }
    // One walk: each dependency counts when its own load has ended; the set completes once.
    struct Walk {
        int settled = 0;
        int ready = 0;
        int total = 0;
        bool loopDone = false;
        bool reported = false;
        DepsFunc cb;
        std::vector<std::string> entered;
    };
    auto walk = std::make_shared<Walk>();
    walk->total = total;
    walk->cb = std::move(cb);
    auto check = [this, walk] {
        if (walk->reported || !walk->loopDone || walk->settled < walk->total) return;
        walk->reported = true;
        for (const std::string& n : walk->entered) loadDepsDic.erase(n);
        if (walk->ready == walk->total) {
            EngineCallback::Run([&] { DepsCheck(walk->ready, walk->total, walk->cb); });
        } else if (walk->cb) {
            EngineCallback::Run(
                [&] { walk->cb(static_cast<float>(walk->ready), static_cast<float>(walk->total)); });
        }
    };
    std::vector<std::string> names = *deps;  // the cache may change while callbacks run
    for (const std::string& d : names) {
        // A name already entered by an overlapping walk is not noted here, so only the walk that
        // added it removes it.
        if (rules_.secondGeneration && loadDepsDic.emplace(d, d).second) walk->entered.push_back(d);
        auto it = abDic.find(d);
        if (it == abDic.end()) {
            Log::Error("AbMgr: no record for the dependency \"" + d + "\" of \"" + abName + "\"");
            ++walk->settled;
            continue;
        }
        // A file on disk is loaded within this call, while a download ends later, so the walk can
        // outlive LoadDeps; the shared state keeps its counters alive.
        LoadAb(
            it->second,
            [walk, check](AbItem::Ptr dep) {
                ++walk->settled;
                if (dep && dep->ab) ++walk->ready;
                check();
            },
            false, nullptr);
    }
    // Completion is held back until the loop is over. The check below is needed for an empty list,
    // where 0 of 0 succeeds at once, and when all loads ended inside the loop or lacked a record.
    walk->loopDone = true;
    check();
}

// Without an asset type only the bundles are loaded and the callback is never called. The
// reference taken on the record outlasts the call and is given back through SubAbRef.
void AbCore::DoLoad(std::optional<AssetType> tp, const std::string& abName, const std::string& assetName,
                    AbItem::AssetFunc cb, bool Async) {
    auto fail = [&] {
        if (tp && cb) EngineCallback::Run([&] { cb(nullptr); });
    };
    if (!isInit || !manifest) {
        Log::Error("AbMgr: DoLoad(\"" + abName + "\") before the dependency manifest was loaded");
        return fail();
    }
    if (!ValidName(abName)) {
        Log::Error("AbMgr: bad bundle name \"" + abName + "\"");
        return fail();
    }
    AbItem::Ptr item = GetAbItem(abName, std::nullopt);
    LoadDeps(abName, [this, item, tp, assetName, cb, Async](float c, float a) {
        auto none = [&] {
            if (tp && cb) EngineCallback::Run([&] { cb(nullptr); });
        };
        auto it = abDic.find(item->abName);
        // The record may have been unloaded or replaced while its dependencies loaded; filling one
        // the table no longer holds would leave a bundle that no unload reaches.
        if (c != a || it == abDic.end() || it->second != item) return none();
        LoadAb(
            item,
            [this, tp, assetName, cb, Async](AbItem::Ptr it) {
                if (!tp) return;
                if (!it || !it->ab) {
                    if (cb) EngineCallback::Run([&] { cb(nullptr); });
                    return;
                }
                LoadAsset(it, assetName, tp, Async, [cb](Asset* o) {
                    if (cb) cb(o);
                });
            },
            Async, nullptr);
    });
}

// Returns a task only when this call started a download; null also stands for a finished disk load
// or for joining a load under way, in which case the progress callback is not used.
AbCore::TaskPtr AbCore::LoadAb(AbItem::Ptr item, AbItem::AbFunc cb, bool Async, ProgressFunc processEx_func) {
    if (!item) throw std::invalid_argument("LoadAb needs a record");
    // Queued before any check, so the same queue serves a running load, a bundle already loaded
    // and a new load.
    if (cb) item->LoadAbFinishList.push_back(std::move(cb));
    if (item->state == AbState::Loading) return nullptr;
    if (item->ab) {
        FinishLoad(item);
        return nullptr;
    }
    item->state = AbState::Loading;
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as missing and is downloaded, as
    // is a file whose digest differs.
    if (std::filesystem::is_regular_file(item->path, ec) && CheckItemMd5(item)) {
        _LoadAb(item, nullptr, Async);
        return nullptr;
    }
    return DownLoadAB(item, nullptr, Async, std::move(processEx_func));
}

bool AbCore::CheckItemMd5(AbItem::Ptr item) {
    if (!item) return false;
    return CheckItemMd5(item->abName, item->path);
}

// A bundle the list does not name passes unchecked. A listed one must match exactly, and a digest
// that cannot be computed counts as a mismatch.
bool AbCore::CheckItemMd5(const std::string& abName, const std::string& path) {
    const auto& listed = ListedMd5();
    auto it = listed.find(abName);
    if (it == listed.end()) return true;
    try {
        return ZVFwk::Core::Extension::EncodeMd5File(path, true) == it->second;
    } catch (const std::exception& e) {
        Log::Warning("AbMgr: no digest of " + path + ": " + e.what());
        return false;
    }
}

// The unnamed callback is ignored: whoever waits must already be on the record's queue, as LoadAb
// arranges.
AbCore::TaskPtr AbCore::DownLoadAB(AbItem::Ptr item, AbItem::AbFunc, bool Async,
                                   ProgressFunc processEx_func) {
    if (!item) throw std::invalid_argument("DownLoadAB needs a record");
    item->state = AbState::Loading;
    std::string url = OnlineText("oss_path") + "/ver/" + LauncherTool::getOSSPlatformString() + "/ver_" +
                      OnlineText("ver") + "/ab_updata/" + Url::EncodePath(item->abName);
    Log::Info("url = " + url);
    std::string dir = DownloadFolder(*item);
    if (rules_.secondGeneration) Log::Info(dir);
    bool v2 = rules_.secondGeneration;
    std::string name = item->abName;
    auto progress = [processEx_func, name, v2](float fraction, float, float, float, float) {
        if (processEx_func) EngineCallback::Run([&] { processEx_func(fraction); });
        Log::Info(std::string(v2 ? "正在下载哦" : "") + name + ":" + Fraction(fraction));
    };
    auto error = [this, name](std::string status) { Report(status, name); };
    TaskPtr task = Downloader::AsyncLoadFileEx(
        url, dir, item->abName, progress, error, [](std::string, std::string) {}, rules_.fragmentSize);
    if (!task) {
        // "downing" (or a refused target) has been reported; this load ends here.
        FailLoad(item);
        return nullptr;
    }
    // The completion holds the record itself, so it stays valid even if it has left the table by
    // then.
    task->completion()->OnResult([this, item, Async](const DownloadResult& result) {
        if (result != DownloadResult::Finished) return FailLoad(item);
        // The new file must pass the same check as one found on disk. A bad one is deleted, so it
        // is not left in the bundle's place for a later load.
        if (!CheckItemMd5(item)) {
            std::error_code ec;
            std::filesystem::remove(item->path, ec);
            Report("md5_err", item->abName);
            return FailLoad(item);
        }
        _LoadAb(item, nullptr, Async);
    });
    return task;
}

void AbCore::_LoadAb(AbItem::Ptr item, AbItem::AbFunc, bool Async) {
    if (!item) throw std::invalid_argument("_LoadAb needs a record");
    item->state = AbState::Loading;
    if (item->ab) {
        // Already loaded (a direct call): the engine would refuse a second bundle of the file.
        FinishLoad(item);
        return;
    }
    // A bundle of the file that another caller (the other manager, a tool) loaded is shared.
    if (!Async || AssetBundle::Loaded(item->path)) {
        item->ab = AssetBundle::Open(item->path);
        FinishLoad(item);
        return;
    }
    auto request = AssetBundle::LoadFromFileAsync(item->path);
    AssetBundleRequest* raw = request.get();
    // The handler holds the request to keep it alive until completion.
    request->OnCompleted([this, item, request, raw] {
        if (!item->ab) item->ab = raw->assetBundle();
        // Another caller may have loaded the same file while the request ran, leaving it without a
        // bundle; that one is then shared.
        if (!item->ab) item->ab = AssetBundle::Loaded(item->path);
        FinishLoad(item);
    });
}

// The queue must run first: it ends the Loading state, and Settle does nothing while the record is
// busy.
void AbCore::FinishLoad(const AbItem::Ptr& item) {
    item->LoadAbFinish();
    Settle(item);
}

// Failure needs no flag: with no bundle on the record, callbacks see it empty and the state
// returns to Init, so the next LoadAb tries again.
void AbCore::FailLoad(const AbItem::Ptr& item) {
    FinishLoad(item);
}

void AbCore::LoadAsset(AbItem::Ptr item, const std::string& aname, std::optional<AssetType> tp, bool Async,
                       AbItem::AssetFunc cb) {
    if (!item) throw std::invalid_argument("LoadAsset needs a record");
    AssetType type = tp.value_or(AssetType::Object);
    // The mode of this request, fixed now: a flip while it loads changes later requests only.
    bool keep = !rules_.cacheSwitch || cacheEnable;
    AbItem::AssetFunc direct;
    if (keep) {
        if (cb) item->LoadAssetFinishDic[aname].push_back(std::move(cb));
        auto st = item->assetStateDic.find(aname);
        // Requests for a name already loading join its queue, so the bundle is asked once and the
        // first request's type decides.
        if (st != item->assetStateDic.end() && st->second == AssetLoadState::Loading) return;
        auto stored = item->assetDic.find(aname);
        if (stored != item->assetDic.end() && stored->second) {
            item->LoadAssetFinish(aname, stored->second.get());
            return;
        }
    } else {
        direct = std::move(cb);
    }
    AssetBundle* bundle = item->ab.get();
    if (!bundle) return FinishAsset(item, aname, nullptr, direct);
    item->assetStateDic[aname] = AssetLoadState::Loading;
    if (!Async) return FinishAsset(item, aname, bundle->LoadAsset(aname, type), direct);
    auto request = bundle->LoadAssetAsync(aname, type);
    AssetBundleAssetRequest* raw = request.get();
    // A count and not a flag, since several names can load at once; while it is above zero,
    // unloading is deferred.
    ++item->assetLoadsInFlight;
    request->OnCompleted([this, item, aname, direct, request, raw] {
        --item->assetLoadsInFlight;
        FinishAsset(item, aname, raw->asset(), direct);
        // Comes after the callbacks, so that waiters receive the asset before a deferred unload
        // can take the bundle away.
        Settle(item);
    });
}

void AbCore::FinishAsset(const AbItem::Ptr& item, const std::string& aname, Asset* asset,
                         const AbItem::AssetFunc& direct) {
    Handle<Asset> hold(asset);
    if (asset) {
        item->assetDic[aname] = asset;
        item->assetStateDic[aname] = AssetLoadState::Loaded;
    } else {
        // A failed result is not kept: the next request tries again.
        item->assetDic.erase(aname);
        item->assetStateDic.erase(aname);
    }
    if (direct) EngineCallback::Run([&] { direct(hold.get()); });
    // Run even when there is a direct callback, because a caching request that found this name
    // loading may be waiting in the queue.
    item->LoadAssetFinish(aname, hold.get());
}

SpriteAsset* AbCore::LoadAtlasAsset(SpriteAtlas* atlas, const std::string& name) {
    return atlas ? atlas->GetSprite(name) : nullptr;
}
