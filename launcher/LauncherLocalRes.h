#pragma once
// The packaged content phase: installs what the app package ships, in five steps run one after
// the other: the packaged bundle pages ("local_zip"), the packaged Lua configuration and code
// archives ("zip_lua", collected into `action_param_list`), their unpacking into the Lua tree,
// and the whole bundle package "ab.zip" of the online version (downloaded when it is still to be
// installed and no OBB supplied the bundles), which ends the phase.
//
// Every pass starts from zero counters, an empty archive list and an empty download queue. A
// packaged file that cannot be read is a failed attempt; failed attempts are retried through
// LauncherInstallRetry (bounded, then a dialog). A packaged list that cannot be read or decoded,
// or a version text that does not parse, is logged and skips the step it controls, leaving its
// flags as they were. "ab.zip" and its partial download belong to the version written beside
// them ("ab.zip.ver"); a leftover of another version is deleted, never resumed or installed.
//
// Main thread only; the steps are routines on the running launcher, the unzips run on workers
// whose reports come back through the post queue, and every preference is written on the main
// thread. `Run` completes once: Finished, Quit (the player quit from a dialog) or Stopped (the
// launcher went first). The callback forms call their `cb` only when their step went on.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Json.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class Launcher;
namespace VornEngine {
class HttpRequest;
class HttpResponse;
}  // namespace VornEngine

enum class LocalResResult { Finished, Quit, Stopped };

class LauncherLocalRes {
public:
    // A staged Lua archive and what marks it installed.
    struct Action_param {
        std::string fileSystemInfo;  // the archive's full path
        std::function<void()> cb_finish;
    };
    // How a step ended.
    enum class StepEnd {
        Done,     // its work is done (or there was none): the chain goes on
        Skipped,  // a packaged list or version text was unusable: logged, flags kept, the chain goes on
        Quit,     // the player quit from a retry dialog
        Stopped,  // the launcher went
    };

    static inline VornEngine::Handle<Launcher> launcher;  // the running launcher, set by Run
    static inline int32_t ab_page = 0;                    // bundle pages, from "zip_count"
    static inline int32_t cur_ab_page = 0;                // the page being unpacked, from 1
    static inline int32_t ab_count = 0;                   // bundle files, from "ab_count": the progress total
    static inline int32_t cur_ab_count = 0;  // files unpacked so far (both attempts of a retried page)

    // The whole phase, from a fresh per-pass state.
    static VornEngine::AsyncResultPtr<LocalResResult> Run();
    // The phase's callback form: `cb` runs once, when the phase ends and the chain goes on.
    static void Check(std::function<void()> cb);
    // Logs the versions and runs the chain (no reset).
    static void check_local_ab();

    // The steps, awaitable.
    static VornEngine::AsyncResultPtr<StepEnd> BundleStep();
    static VornEngine::AsyncResultPtr<StepEnd> ConfStep();
    static VornEngine::AsyncResultPtr<StepEnd> SrcStep();
    static VornEngine::AsyncResultPtr<StepEnd> LuaUnzipStep(int count);
    static VornEngine::AsyncResultPtr<StepEnd> BigPackageStep();

    // The callback forms of the steps.
    static void UnZip_ab(std::function<void()> cb);
    // The pages from the next one on, then the page completion (the records of this pass's list).
    static void UnZip_ab_sub(std::function<void()> cb);
    static void Check_conf(std::function<void()> cb);
    static void Check_src(std::function<void()> cb);
    static void UnZip(int count, std::function<void()> cb);
    // The whole-package forms end the phase (finish_cb) when their work is done.
    static void check_big_package();
    static void GetPackageSize();
    // Judges the size list's answer (either may be null) as the size request does.
    static void GetPackageRequest(VornEngine::HttpRequest* request, VornEngine::HttpResponse* response);
    static void down_pack();
    static void UnpackPackage();
    static void UnpackPackageFinish();
    static void delete_pack();

    // A new pass: zero counters, an empty archive list and an empty download queue (Run does it).
    static void ResetPass();
    // The archives collected in this pass, in order.
    static const std::vector<Action_param>& actions() { return action_param_list; }
    // The file beside "ab.zip" that names the version it and its partial download belong to.
    static constexpr const char* kPackageVersionFile = "ab.zip.ver";

private:
    static inline std::function<void()> finish_cb;
    static inline std::vector<Action_param> action_param_list;

    static void EndPhase();
    static VornEngine::Routine Chain(VornEngine::AsyncResultPtr<LocalResResult> result);
    static VornEngine::Routine Bundles(VornEngine::AsyncResultPtr<StepEnd> out);
    static VornEngine::Routine Pages(VornEngine::AsyncResultPtr<StepEnd> out);
    static VornEngine::Routine Conf(VornEngine::AsyncResultPtr<StepEnd> out);
    static VornEngine::Routine Src(VornEngine::AsyncResultPtr<StepEnd> out);
    static VornEngine::Routine LuaUnzip(int count, VornEngine::AsyncResultPtr<StepEnd> out);
    static VornEngine::Routine BigPackage(VornEngine::AsyncResultPtr<StepEnd> out);
    static VornEngine::Routine PackageSize(VornEngine::AsyncResultPtr<StepEnd> out);
    static VornEngine::Routine DownPack(VornEngine::AsyncResultPtr<StepEnd> out);
    static VornEngine::Routine Unpack(VornEngine::AsyncResultPtr<StepEnd> out);
    static VornEngine::Routine Finish(VornEngine::AsyncResultPtr<StepEnd> out);
    static VornEngine::Routine DeletePack(VornEngine::AsyncResultPtr<StepEnd> out);

    static VornEngine::AsyncResultPtr<StepEnd> PagesStep();
    static VornEngine::AsyncResultPtr<StepEnd> PackageSizeStep();
    static VornEngine::AsyncResultPtr<StepEnd> DownPackStep();
    static VornEngine::AsyncResultPtr<StepEnd> UnpackStep();
    static VornEngine::AsyncResultPtr<StepEnd> FinishStep();
    static VornEngine::AsyncResultPtr<StepEnd> DeletePackStep();

    // The re-unpack rule of the bundle step: true to unpack the packaged bundles again.
    static bool UnpackAgain();
    // A packaged file's content, or nothing when it cannot be read (logged).
    static VornEngine::AsyncResultPtr<std::optional<std::string>> ReadPackaged(std::string path);
    // Copies the packaged archive at `from` to `to`, replacing it whole; false when unreadable.
    static VornEngine::AsyncResultPtr<bool> CopyAttempt(std::string from, std::string to);

    // The "res_list" object of the packaged bundle list of this pass, recorded after the last page.
    static inline VornEngine::JsonValue bundle_list;
    // The size request's judged answer: the size, when usable.
    static inline std::optional<int64_t> package_size;
};
