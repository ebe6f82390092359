#pragma once
// Asset bundles: files of named, typed assets (BundleFile) loaded from a path, and the assets
// loaded from them. Main thread only.
//
// - LoadFromFile gives the bundle, or nullptr (logged) for a file that is missing, damaged or
//   not a bundle, and for a path (as a full path) that a loaded bundle already came from: the
//   loaded one must be unloaded first. Open gives every caller the one bundle of a path instead:
//   the loaded one, or a new load; Loaded only looks.
// - The asynchronous loads read and decode on the bundle worker thread and complete on the main
//   thread, in a later frame than the call that started them (never inside it), in the order
//   they were started, each exactly once. A request that fails completes with nothing. An
//   asynchronous bundle load checks for a loaded bundle of the same path when it completes.
// - An asset is loaded once per bundle: later loads of the same name give the same object while
//   it lives. A load by type gives nothing (no log) when the asset is not of that type.
// - Unload(true) destroys the bundle's loaded assets with it; Unload(false) leaves them alive,
//   owned by the engine, until they are destroyed. Asset requests still under way on an unloaded
//   bundle complete with nothing. The engine's shutdown unloads every bundle with its assets,
//   stops the worker and completes the requests still pending with nothing.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Asset.h"
#include "engine/AsyncOperation.h"
#include "engine/BundleFile.h"

namespace VornEngine {

class AssetBundle;
class Material;

class AssetBundleRequest : public AsyncOperation {
public:
    // The loaded bundle once done; nullptr for a failed load or once the bundle is unloaded.
    AssetBundle* assetBundle() const;

private:
    friend class AssetBundle;
class Material;
    Handle<AssetBundle> bundle_;
};

class AssetBundleAssetRequest : public AsyncOperation {
public:
    // The asset once done (the first of allAssets for LoadAllAssetsAsync), or nullptr.
    Asset* asset() const;
    // The assets that are still alive.
    std::vector<Asset*> allAssets() const;

private:
    friend class AssetBundle;
class Material;
    std::vector<Handle<Asset>> assets_;
};

class AssetBundle : public Object {
public:
    static AssetBundle* LoadFromFile(const std::string& path);
    // The bundle loaded from `path` (as a full path), loading it now when none is; nullptr
    // (logged) for a file that cannot be loaded, which the next Open tries again.
    static AssetBundle* Open(const std::string& path);
    // The bundle loaded from `path` (as a full path), or nullptr.
    static AssetBundle* Loaded(const std::string& path);
    static std::shared_ptr<AssetBundleRequest> LoadFromFileAsync(const std::string& path);
    static std::vector<AssetBundle*> GetAllLoadedAssetBundles();
    static void UnloadAllAssetBundles(bool unloadAllObjects);

    ~AssetBundle() override;

    // The file name of the path it was loaded from.
    const std::string& name() const { return name_; }
    // The full path it was loaded from.
    const std::string& path() const { return path_; }
    bool Contains(std::string_view assetName) const;
    std::vector<std::string> GetAllAssetNames() const;

    // The named asset if it is a `type` (any asset for AssetType::Object), else nullptr.
    Asset* LoadAsset(std::string_view assetName, AssetType type = AssetType::Object);
    template <class T>
    T* LoadAsset(std::string_view assetName) {
        return dynamic_cast<T*>(LoadAsset(assetName, AssetType::Object));
    }
    // The named material, or nullptr (no log) when there is none of that name.
    Material* LoadMaterial(std::string_view assetName);
    std::shared_ptr<AssetBundleAssetRequest> LoadAssetAsync(std::string assetName,
                                                            AssetType type = AssetType::Object);
    // Every asset that is a `type`, in stored order.
    std::vector<Asset*> LoadAllAssets(AssetType type = AssetType::Object);
    std::shared_ptr<AssetBundleAssetRequest> LoadAllAssetsAsync(AssetType type = AssetType::Object);

    void Unload(bool unloadAllLoadedObjects);

protected:
    void DestroyNow() override;

private:
    AssetBundle(std::string path, std::shared_ptr<const BundleFile> file);
    static AssetBundle* Adopt(const std::string& path, std::shared_ptr<const BundleFile> file);
    // The live object for an entry, made from `content` (or decoded now) when there is none.
    Asset* ObjectFor(const BundleEntry& entry, std::optional<AssetContent> content);
    void UnloadNow(bool unloadAllLoadedObjects);

    std::string path_;
    std::string name_;
    std::shared_ptr<const BundleFile> file_;
    std::vector<std::unique_ptr<Asset>> objects_;
    std::unordered_map<std::string, Asset*> cache_;
};

}  // namespace VornEngine
