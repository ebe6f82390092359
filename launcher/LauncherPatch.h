#pragma once
// The hot-update patcher: one launcher phase that fetches the bundle list and diffs it, picks the
// configuration and code packages to fetch (the "hot_type" table, repair mode), asks the player
// to accept the size, downloads the list one entry after another in list order, verifies each
// file as it completes, unpacks the staged archives into the Lua tree in staging order, and ends
// at the all-verified gate: it passes, or offers the whole check again.
//
// What arrives from outside is checked before anything is queued: the online parameters the pass
// needs, and every list whole (LauncherPatchList). A refused list or parameter set shows the retry
// dialog of a failed request; the pass never goes on with part of a list. What is installed is
// recorded once it is installed: a bundle's digest once it verified, a package's digest or version
// once its archive is unpacked, in durable batches (LauncherPatchRecord).
//
// `Run` is the pass as one operation: it completes once, on the main thread, with Passed after a
// pass in which everything verified, Quit when the player declined the download (the application
// quits), or Stopped when the launcher went. Every pass starts afresh (`patch_list`,
// `is_check_all`, the speed line). The callback-taking members are thin wrappers over it. Main
// thread only; the routines run on the running launcher; only the hashing and unzip workers run
// elsewhere and they post back.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Json.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "launcher/LauncherDownLoad.h"

class Launcher;
namespace VornEngine {
class HttpRequest;
class HttpResponse;
}  // namespace VornEngine

enum class PatchResult { Passed, Quit, Stopped };

class LauncherPatch {
public:
    // What the pass reads of the online parameters, checked.
    struct Params {
        std::string oss_path, ver, config_ver, game_ver, qel_ver;
        int64_t qel_size = 0, game_size = 0;
        std::optional<int64_t> hot_type;
        bool not_new_check = false;  // "not_new_check" is 1
    };
    // The parameters, or nothing with the reason in `why`.
    static std::optional<Params> ReadParams(std::string* why = nullptr);

    // The "hot_type" table's choice for one pass.
    struct Selection {
        std::string config_ver;
        std::string config_folder = "hotzip";  // or "difhot/hotzip"
        bool skip_config = false;              // "hot_type" 2 with the local configuration version
        enum class Code { Whole, Differential } code = Code::Whole;
        std::string game_ver;  // the differential code version
    };
    static Selection Select(const Params& params);
    // The preference, or the package parameter when it is empty.
    static std::string LocalConfigVer();
    static std::string LocalGameVer();

    static inline VornEngine::Handle<Launcher> launcher;
    static inline bool is_check_all = true;
    // An archive that fails to unpack is tried this many times in one pass.
    static constexpr int kUnzipAttempts = 3;

    static VornEngine::AsyncResultPtr<PatchResult> Run();

    // The callback forms.
    static void Check(std::function<void()> cb);
    static void request_ab_md5_file();
    static void on_request_ab_md5_file(VornEngine::HttpRequest* request, VornEngine::HttpResponse* response);
    static void check_conf_lua();
    static void new_check_lua_update(std::function<void()> cb);
    static void check_lua_update(std::function<void()> cb, bool not_check_game);
    static void Check_zip_lua();
    static void UnZip_lua(int count, std::function<void()> cb);

    // The speed callback of the downloads.
    static void OnSpeed(float p, float b, float n, float s, float d);
    // The speed line for a list of `patchSize` bytes with `received` so far at `speed` bytes a
    // second; no defined remaining time (a speed of 0, more received than listed) reads 0分0秒.
    static std::string SpeedLine(int64_t patchSize, float received, float speed);

    // Forgets the caller's callback and the pass's lists (before the Lua state that set them goes).
    static void Forget();

    // State, for tests.
    static const std::vector<LauncherDownLoad::dowmParam>& PatchList() { return patch_list; }
    static int64_t PatchSize() { return patch_size; }
    static const std::string& SpeedInfo() { return speedinfo; }
    static const std::vector<std::string>& AllZipFileInfo() { return all_zip_fileinfo; }

private:
    enum class Stage { Full, Diff, Config, Unpack };
    struct Staging {
        std::string key, value;  // recorded once the archive is unpacked
    };
    static VornEngine::AsyncResultPtr<PatchResult> StartPass(Stage from);
    static const VornEngine::JsonValue* HotUrls(const Params& params);
    static VornEngine::Routine Pass(Stage from, VornEngine::AsyncResultPtr<PatchResult> result);
    static void StartFresh();
    static void Append(LauncherDownLoad::dowmParam p, std::optional<Staging> staging = std::nullopt);

    // Steps; each completes true when done, false when the pass ends (the launcher went).
    using Step = VornEngine::AsyncResultPtr<bool>;
    static Step ParamsStep();
    static Step BundleListStep();
    static Step DiffStep();
    static Step ConfStep();
    static Step CodeStep();
    static Step NewCheckStep();
    static VornEngine::AsyncResultPtr<PatchResult> SizeStep();
    static Step DownloadStep();
    static Step UnpackStep(int from);
    static VornEngine::Routine Downloads(Step done);
    struct DownloadChain {
        size_t index = 0;
        VornEngine::AsyncResultPtr<bool> end;  // true after the last entry, false when the run stopped
    };
    static void NextDownload(const std::shared_ptr<DownloadChain>& chain);
    static bool DownloadEnded(DownloadChain& chain, RetryResult r);
    static VornEngine::Routine Unpack(int from, Step done);
    static VornEngine::AsyncResultPtr<StepResult> BundleListAttempt();
    static StepResult EvaluateBundleList(VornEngine::HttpRequest* request,
                                         VornEngine::HttpResponse* response);
    // A package list with its retry dialogs, refused lists included: the list's body.
    static VornEngine::AsyncResultPtr<std::optional<std::string>> FetchPackageList(std::string url);
    static void Archive(const std::string& url, const std::string& name, int64_t size, const std::string& md5,
                        const std::string& key, const std::string& value, const char* failLog);

    static inline std::function<void()> finish_cb;
    static inline std::vector<LauncherDownLoad::dowmParam> patch_list;
    static inline std::vector<std::optional<Staging>> patch_staging;  // beside patch_list
    static inline std::vector<std::string> all_zip_fileinfo;
    static inline int64_t patch_size = 0;
    static inline float patch_size_t = 0;
    static inline std::string speedinfo;
    static inline int64_t last_info_time = 0;
    static inline std::optional<Params> params_;
};
