/*
 * Loads bundle files and the assets in them, at once or through a worker, and keeps every loaded
 * bundle in one registry. An asynchronous call queues a Pending; the worker reads or decodes into
 * it, then a completion posted to the main thread passes Finish and creates the objects. Both
 * routes make assets in ObjectFor, so a bundle has at most one live object per entry. Unloading
 * destroys the assets or hands them to the registry's loose list, and Shutdown completes whatever
 * is still pending.
 */
#include "engine/AssetBundle.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/BundleWorker.h"
#include "engine/Engine.h"
#include "engine/EngineCallback.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Material.h"
#include "engine/Path.h"

namespace VornEngine {
namespace {

// An asynchronous request between its start and its completion. The worker fills in what it
// read; `finished` is the completion guard, touched on the main thread only.
struct Pending {
    std::shared_ptr<AsyncOperation> op;
    bool finished = false;
    // Bundle loads.
    std::string path;
    // Null after the worker ran means the load failed, and `error` says why.
    std::shared_ptr<const BundleFile> file;
    std::string error;
    // Asset loads.
    Handle<AssetBundle> bundle;
    // Shares ownership of the parsed file, so the entry pointers in `decoded` stay valid even when
    // the bundle is unloaded while the worker decodes.
    std::shared_ptr<const BundleFile> source;
    std::vector<std::pair<const BundleEntry*, std::optional<AssetContent>>> decoded;
    // Collected on the worker and logged by the completion on the main thread.
    std::vector<std::string> errors;
};

struct Registry {
    // Owns the bundles, while byPath only points at them; a bundle must enter and leave both
    // together.
    std::vector<std::unique_ptr<AssetBundle>> loaded;
    std::unordered_map<std::string, AssetBundle*> byPath;  // the loaded ones by full path
    std::vector<std::unique_ptr<Asset>> loose;             // kept alive by Unload(false)
    std::deque<std::shared_ptr<Pending>> pending;
    bool hooked = false;
};

Registry& registry() {
    static Registry r;
    return r;
}

void Shutdown();

// Called on both ways into the registry, Start and Adopt, so the hook is in place before there is
// anything to clean up; the flag keeps it to one registration.
void EnsureHooked() {
    Registry& r = registry();
    if (r.hooked) return;
    r.hooked = true;
    Engine::Get().AddShutdownHook(Shutdown);
}

// Completes a pending request once; false when it was already completed.
bool Finish(Pending& p) {
    // A completion posted before Shutdown may still run after it. Shutdown has set the flag by
    // then, so the request is not completed twice.
    if (p.finished) return false;
    p.finished = true;
    // Finished requests leave only from the front: if the second of three finishes first, it stays
    // queued until the first one is finished, and then both go.
    Registry& r = registry();
    while (!r.pending.empty() && r.pending.front()->finished) r.pending.pop_front();
    return true;
}

// `complete` is posted only after `work` has returned, so the main thread reads the Pending when
// the worker is done writing to it. Both functions hold the Pending by shared pointer, which keeps
// it alive after it leaves the queue.
void Start(const std::shared_ptr<Pending>& p, std::function<void()> work, std::function<void()> complete) {
    EnsureHooked();
    registry().pending.push_back(p);
    BundleWorker::Queue([work = std::move(work), complete = std::move(complete)] {
        EngineCallback::Run(work);
        MainThread::Post(complete);
    });
}

void Shutdown() {
    // The worker stops before the requests it fills in are touched.
    BundleWorker::Stop();
    Registry& r = registry();
    // Taken out of the registry first, so that the loop does not walk a queue that Finish pops
    // from.
    auto pending = std::move(r.pending);
    r.pending.clear();
    for (auto& p : pending)
        if (!p->finished) {
            // Set before Complete, so that a completion still waiting on the main thread finds the
            // request closed. Such a request ends without a bundle or assets.
            p->finished = true;
            p->op->Complete();
        }
    AssetBundle::UnloadAllAssetBundles(true);
    // No bundle owns these assets any more, so unloading the bundles did not reach them. They are
    // freed when this function returns.
    auto loose = std::move(r.loose);
    r.loose.clear();
    for (auto& a : loose) Object::DestroyAtOnce(a.get());
}

bool ReadWhole(const std::string& path, std::string& bytes, std::string& error) {
    // With an error code the check reports a failure as false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "no such file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // tellg gives -1 on failure, which must be caught before the cast to an unsigned size. The
    // max_size test keeps resize from throwing a length error, which the handler below would not
    // catch. An empty file passes with size 0, and the parser then decides.
    if (size < 0 || static_cast<uintmax_t>(size) > bytes.max_size()) {
        error = "cannot read the file";
        return false;
    }
    try {
        bytes.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        error = "the file is too large to read";
        return false;
    }
    if (!in.read(bytes.data(), size)) {
        error = "cannot read the file";
        return false;
    }
    return true;
}

// Runs on the caller's thread for LoadFromFile and on the worker for LoadFromFileAsync, so it must
// stay clear of the registry.
std::shared_ptr<const BundleFile> ReadBundle(const std::string& path, std::string& error) {
    std::string bytes;
    if (!ReadWhole(path, bytes, error)) return nullptr;
    return BundleFile::Parse(std::move(bytes), error);
}

// Expects a path that has been through Path::GetFullPath, as the keys have; a relative path would
// miss a loaded bundle.
AssetBundle* LoadedFrom(const std::string& fullPath) {
    auto& byPath = registry().byPath;
    auto it = byPath.find(fullPath);
    return it == byPath.end() ? nullptr : it->second;
}

void LogLoadFailure(const std::string& path, const std::string& why) {
    Log::Error("Unable to load the asset bundle '" + path + "': " + why);
}

const char* kAlreadyLoaded = "another asset bundle from the same file is already loaded";

}  // namespace

AssetBundle* AssetBundleRequest::assetBundle() const {
    return bundle_.get();
}

Asset* AssetBundleAssetRequest::asset() const {
    for (auto& a : assets_)
        if (a) return a.get();
    return nullptr;
}

std::vector<Asset*> AssetBundleAssetRequest::allAssets() const {
    std::vector<Asset*> out;
    for (auto& a : assets_)
        if (a) out.push_back(a.get());
    return out;
}

// The name is taken from path_ because `path` has already been moved from: "/data/ui.bundle" gives
// "ui.bundle".
AssetBundle::AssetBundle(std::string path, std::shared_ptr<const BundleFile> file)
    : path_(std::move(path)),
      name_(std::filesystem::path(path_).filename().string()),
      file_(std::move(file)) {}

AssetBundle::~AssetBundle() = default;

// Callers check LoadedFrom first. A second bundle for the same path would take over the byPath
// entry and leave the first one reachable only through the loaded list.
AssetBundle* AssetBundle::Adopt(const std::string& fullPath, std::shared_ptr<const BundleFile> file) {
    EnsureHooked();
    auto bundle = std::unique_ptr<AssetBundle>(new AssetBundle(fullPath, std::move(file)));
    AssetBundle* raw = bundle.get();
    registry().loaded.push_back(std::move(bundle));
    registry().byPath[raw->path()] = raw;
    return raw;
}

AssetBundle* AssetBundle::LoadFromFile(const std::string& path) {
    std::string fullPath = Path::GetFullPath(path);
    // A second load of the same file is an error here; Open is the call that returns the bundle
    // already loaded.
    if (LoadedFrom(fullPath)) {
        LogLoadFailure(path, kAlreadyLoaded);
        return nullptr;
    }
    std::string error;
    auto file = ReadBundle(fullPath, error);
    if (!file) {
        LogLoadFailure(path, error);
        return nullptr;
    }
    return Adopt(fullPath, std::move(file));
}

AssetBundle* AssetBundle::Open(const std::string& path) {
    if (AssetBundle* loaded = Loaded(path)) return loaded;
    return LoadFromFile(path);
}

AssetBundle* AssetBundle::Loaded(const std::string& path) {
    return LoadedFrom(Path::GetFullPath(path));
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
    auto op = std::make_shared<AssetBundleRequest>();
    auto p = std::make_shared<Pending>();
    p->op = op;
    p->path = Path::GetFullPath(path);
    // The path as the caller wrote it, for the log; lookups use the full path.
    std::string shown = path;
    Start(
        p, [p] { p->file = ReadBundle(p->path, p->error); },
        [p, op, shown] {
            // Whether the file is already loaded is tested here and not at the start, because
            // another load can finish in between. Of two requests for one path both read the file,
            // the first to complete is adopted, and the second logs an error and ends without a
            // bundle.
            if (!Finish(*p)) return;
            if (!p->file) {
                LogLoadFailure(shown, p->error);
            } else if (LoadedFrom(p->path)) {
                LogLoadFailure(shown, kAlreadyLoaded);
            } else {
                op->bundle_ = Adopt(p->path, std::move(p->file));
            }
            // Also reached after a failure, so a waiter is released and has to test assetBundle()
            // for null.
            op->Complete();
        });
    return op;
}

std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() {
    std::vector<AssetBundle*> out;
    for (auto& b : registry().loaded) out.push_back(b.get());
    return out;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    // A copy of the list, since each Unload erases its bundle from the registry.
    std::vector<AssetBundle*> all = GetAllLoadedAssetBundles();
    for (AssetBundle* b : all) b->Unload(unloadAllObjects);
}

bool AssetBundle::Contains(std::string_view assetName) const {
    return !IsDestroyed() && file_->Find(assetName) != nullptr;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    if (IsDestroyed()) return names;
    for (auto& e : file_->entries()) names.push_back(e.name);
    return names;
}

// Returns the entry's live object or makes one. `content` is empty for the direct loads, which
// decode here, and filled by the asynchronous ones; when the object exists already, decoded
// content is dropped.
Asset* AssetBundle::ObjectFor(const BundleEntry& entry, std::optional<AssetContent> content) {
    auto it = cache_.find(entry.name);
    if (it != cache_.end()) {
        // Repeated loads of one name share a pointer, so a change to the asset is seen by all who
        // loaded it.
        if (!it->second->IsDestroyed()) return it->second;
        // Destroyed since it was loaded: freed now, and loaded anew below.
        auto owned =
            std::find_if(objects_.begin(), objects_.end(), [&](auto& a) { return a.get() == it->second; });
        if (owned != objects_.end()) {
            Engine::Get().Bury(std::move(*owned));
            objects_.erase(owned);
        }
        cache_.erase(it);
    }
    if (!content) {
        std::string error;
        content = file_->Decode(entry, error);
        if (!content) {
            Log::Error("Unable to load the asset '" + entry.name + "' of the asset bundle '" + name_ +
                       "': " + error);
            return nullptr;
        }
    }
    objects_.push_back(AssetPayload::MakeAsset(entry.name, std::move(*content)));
    Asset* asset = objects_.back().get();
    cache_[entry.name] = asset;
    return asset;
}

Asset* AssetBundle::LoadAsset(std::string_view assetName, AssetType type) {
    if (IsDestroyed()) return nullptr;
    const BundleEntry* entry = file_->Find(assetName);
    // An unknown name or a different type gives null without a log entry, whereas an entry that
    // fails to decode is logged by ObjectFor.
    if (!entry || !(type == AssetType::Object || type == entry->type)) return nullptr;
    return ObjectFor(*entry, std::nullopt);
}

Material* AssetBundle::LoadMaterial(std::string_view assetName) {
    return dynamic_cast<Material*>(LoadAsset(assetName, AssetType::Material));
}

std::vector<Asset*> AssetBundle::LoadAllAssets(AssetType type) {
    std::vector<Asset*> out;
    if (IsDestroyed()) return out;
    // Results follow the order of the file's entries. One that fails to decode is logged and left
    // out, so the list can be shorter than the number of matches.
    for (auto& e : file_->entries())
        if (type == AssetType::Object || type == e.type)
            if (Asset* a = ObjectFor(e, std::nullopt)) out.push_back(a);
    return out;
}

namespace {

// Decodes on the worker the entries that a request names; the main thread makes the objects.
std::shared_ptr<Pending> AssetPending(const std::shared_ptr<AsyncOperation>& op, AssetBundle* bundle,
                                      std::shared_ptr<const BundleFile> file) {
    auto p = std::make_shared<Pending>();
    p->op = op;
    p->bundle = bundle;
    p->source = std::move(file);
    return p;
}

void DecodeEntries(Pending& p, const std::vector<const BundleEntry*>& entries) {
    for (const BundleEntry* e : entries) {
        std::string error;
        auto content = p.source->Decode(*e, error);
        if (!content) p.errors.push_back("Unable to load the asset '" + e->name + "': " + error);
        // A failed entry is stored with empty content, which the completion skips, so one bad
        // entry does not stop the others.
        p.decoded.emplace_back(e, std::move(content));
    }
}

}  // namespace

std::shared_ptr<AssetBundleAssetRequest> AssetBundle::LoadAssetAsync(std::string assetName, AssetType type) {
    auto op = std::make_shared<AssetBundleAssetRequest>();
    // The entry is looked up now, on the calling thread. With no match the list stays empty, and
    // the request still passes through the worker and completes without an asset or an error.
    std::vector<const BundleEntry*> entries;
    if (!IsDestroyed())
        if (const BundleEntry* e = file_->Find(assetName);
            e && (type == AssetType::Object || type == e->type))
            entries.push_back(e);
    auto p = AssetPending(op, this, file_);
    Start(
        p, [p, entries] { DecodeEntries(*p, entries); },
        [p, op] {
            if (!Finish(*p)) return;
            for (auto& e : p->errors) Log::Error(e);
            // If the bundle is gone by now, the decoded content is dropped and the request
            // completes without assets.
            if (AssetBundle* b = p->bundle.get())
                for (auto& [entry, content] : p->decoded)
                    if (content)
                        if (Asset* a = b->ObjectFor(*entry, std::move(content))) op->assets_.emplace_back(a);
            op->Complete();
        });
    return op;
}

std::shared_ptr<AssetBundleAssetRequest> AssetBundle::LoadAllAssetsAsync(AssetType type) {
    auto op = std::make_shared<AssetBundleAssetRequest>();
    // Points into file_, which the Pending shares, so the pointers outlive an unload of this
    // bundle.
    std::vector<const BundleEntry*> entries;
    if (!IsDestroyed())
        for (auto& e : file_->entries())
            if (type == AssetType::Object || type == e.type) entries.push_back(&e);
    auto p = AssetPending(op, this, file_);
    Start(
        p, [p, entries] { DecodeEntries(*p, entries); },
        [p, op] {
            if (!Finish(*p)) return;
            for (auto& e : p->errors) Log::Error(e);
            if (AssetBundle* b = p->bundle.get())
                for (auto& [entry, content] : p->decoded)
                    if (content)
                        if (Asset* a = b->ObjectFor(*entry, std::move(content))) op->assets_.emplace_back(a);
            op->Complete();
        });
    return op;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    // Unloading again before the memory is freed does nothing.
    if (IsDestroyed()) return;
    UnloadNow(unloadAllLoadedObjects);
}

// Leaves live assets usable, as Unload(false) does.
void AssetBundle::DestroyNow() {
    UnloadNow(false);
}

void AssetBundle::UnloadNow(bool unloadAllLoadedObjects) {
    Registry& r = registry();
    // Loose assets destroyed since the last unload are freed now.
    std::vector<std::unique_ptr<Asset>> alive;
    for (auto& a : r.loose) {
        if (a->IsDestroyed())
            Engine::Get().Bury(std::move(a));
        else
            alive.push_back(std::move(a));
    }
    r.loose = std::move(alive);
    // With false and three assets, one of them already destroyed, that one is buried and the other
    // two move to the loose list, which owns them until a later unload finds them destroyed or
    // Shutdown runs.
    for (auto& a : objects_) {
        if (unloadAllLoadedObjects || a->IsDestroyed()) {
            Object::DestroyAtOnce(a.get());
            Engine::Get().Bury(std::move(a));
        } else {
            r.loose.push_back(std::move(a));
        }
    }
    objects_.clear();
    cache_.clear();
    // From here Contains, GetAllAssetNames and the load methods come back empty for callers that
    // still hold the pointer.
    MarkDestroyed();
    // Freed at the end of the frame, so that a caller's pointer stays valid until then.
    auto it = std::find_if(r.loaded.begin(), r.loaded.end(), [this](auto& b) { return b.get() == this; });
    // Dropping the path lets the same file be loaded again at once, while this object still waits
    // to be freed. The comparison leaves the entry alone if it belongs to another bundle.
    if (auto at = r.byPath.find(path_); at != r.byPath.end() && at->second == this) r.byPath.erase(at);
    if (it != r.loaded.end()) {
        Engine::Get().Bury(std::move(*it));
        r.loaded.erase(it);
    }
}

}  // namespace VornEngine
