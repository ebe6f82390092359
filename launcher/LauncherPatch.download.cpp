// The patcher's second half: the size dialog, the downloads one after another with the speed
// line, and the unpacking of the staging folder into the Lua tree.
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "engine/EngineCallback.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/UtcClock.h"
#include "launcher/Language_config.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherPatch.h"
#include "launcher/LauncherPatchDialog.h"
#include "launcher/LauncherPatchRecord.h"
#include "launcher/LauncherPatchStaging.h"
#include "launcher/LauncherText.h"
#include "launcher/LauncherTool.h"
#include "launcher/LauncherUI.h"
#include "launcher/PreferenceKeys.h"
#include "launcher/UnzipOperation.h"

using namespace VornEngine;
namespace fs = std::filesystem;

namespace {

constexpr int64_t kSpeedLineTicks = UtcClock::kTicksPerSecond;

LauncherUI* View() {
    return Launcher::CurrentView();
}

void Tip(const std::string& text) {
    if (LauncherUI* ui = View()) ui->setTip(text);
}

void SetPreference(const char* key, const char* value) {
    Preferences::SetString(key, value);
    Preferences::Save();
}

// Truncation toward zero, held within the type's range.
template <class I>
I Truncate(float v) {
    if (std::isnan(v)) return 0;
    constexpr auto lo = static_cast<float>(std::numeric_limits<I>::min());
    constexpr auto hi = static_cast<float>(std::numeric_limits<I>::max());
    if (v <= lo) return std::numeric_limits<I>::min();
    if (v >= hi) return std::numeric_limits<I>::max();
    return static_cast<I>(v);
}

bool WellFormed(const std::string& url) {
    bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    size_t host = url.find("://") + 3;
    return scheme && host < url.size() && url[host] != '/' &&
           url.find_first_of(std::string(" \\\0\r\n", 5)) == std::string::npos;
}

struct StepGuard {
    AsyncResultPtr<bool> done;
    ~StepGuard() {
        if (done && !done->isDone()) done->Complete(false);
    }
};

void StartOn(Routine routine, const AsyncResultPtr<bool>& done) {
    Launcher* l = Launcher::Current();
    if (!l || !l->activeAndEnabled()) {
        Log::Error("LauncherPatch: no running launcher");
        done->Complete(false);
        return;
    }
    l->StartRoutine(std::move(routine));
}

}  // namespace

AsyncResultPtr<PatchResult> LauncherPatch::SizeStep() {
    patch_size = 0;
    for (const auto& p : patch_list)
        if (__builtin_add_overflow(patch_size, p.size, &patch_size))
            patch_size = std::numeric_limits<int64_t>::max();
    LauncherUI* ui = View();
    if (!ui) return AsyncResult<PatchResult>::Completed(PatchResult::Stopped);
    std::string content = Language_config::contentTextUpdatePackage +
                          LauncherTool::number_format(patch_size) + "," +
                          Language_config::contentTextUpdatePackageMB;
    return Then(
        LauncherPatchDialog::Ask(*ui, Language_config::titleTextUpdatePackage, content, true, 0, &patch_size),
        [](DialogAnswer a) {
            if (a == DialogAnswer::Ok) return PatchResult::Passed;
            if (a == DialogAnswer::Dismissed) return PatchResult::Stopped;
            LauncherTool::QuitApp();
            return PatchResult::Quit;
        });
}

void LauncherPatch::OnSpeed(float, float, float, float s, float d) {
    patch_size_t += d;
    int64_t now = UtcClock::Now();
    if (now - last_info_time > kSpeedLineTicks) {
        last_info_time = now;
        speedinfo = SpeedLine(patch_size, patch_size_t, s);
    }
    float fraction = patch_size > 0 ? patch_size_t / static_cast<float>(patch_size) : 1.0f;
    if (!std::isfinite(fraction)) fraction = 1.0f;
    if (LauncherUI* ui = View()) ui->setProgressEX(fraction, speedinfo);
}

std::string LauncherPatch::SpeedLine(int64_t patchSize, float received, float speed) {
    float remaining = (static_cast<float>(patchSize) - received) / speed;
    int32_t minutes = 0, seconds = 0;
    if (speed > 0 && std::isfinite(remaining) && remaining >= 0) {
        minutes = Truncate<int32_t>(remaining / 60);
        seconds = Truncate<int32_t>(std::fmod(remaining, 60.0f));
    }
    return LauncherText::Format(
        Language_config::speedinfo,
        {LauncherTool::number_format(patchSize), LauncherTool::number_format(Truncate<int64_t>(speed)) + "/s",
         std::to_string(minutes), std::to_string(seconds)});
}

LauncherPatch::Step LauncherPatch::DownloadStep() {
    auto done = AsyncResult<bool>::Create();
    StartOn(Downloads(done), done);
    return done;
}

Routine LauncherPatch::Downloads(Step done) {
    StepGuard guard{done};
    if (!params_->not_new_check && Preferences::GetString(PreferenceKeys::is_check_dst_lua_zip) == "1")
        SetPreference(PreferenceKeys::is_check_dst_lua_zip, "0");
    patch_size_t = 0;
    // One record batch for many files, not one per file: each completes in a frame of its own.
    LauncherPatchRecord::Hold(true);
    struct Release {
        ~Release() { LauncherPatchRecord::Hold(false); }
    } release;
    auto chain = std::make_shared<DownloadChain>();
    chain->end = AsyncResult<bool>::Create();
    NextDownload(chain);
    if (!co_await chain->end) co_return;
    LauncherPatchRecord::Flush();
    done->Complete(true);
}

// Starts the downloads from entry `chain->index` on, one at a time. Each one that ends goes on to
// the next at once, in the same frame, from its own completion: its entry's completion action
// runs once, then the next download starts. Entries whose download ends at once are gone through
// in this loop, not by recursion.
void LauncherPatch::NextDownload(const std::shared_ptr<DownloadChain>& chain) {
    for (;; ++chain->index) {
        Tip(Language_config::tipTextUpdateAb);
        size_t i = chain->index;
        if (i >= patch_list.size()) {
            if (LauncherUI* ui = View()) ui->setProgressEX(1, std::string());
            chain->end->Complete(true);
            return;
        }
        const LauncherDownLoad::dowmParam& p = patch_list[i];
        if (!WellFormed(p.url)) {
            Log::Error("LauncherPatch: not downloaded, the address is not well-formed: " + p.url);
            is_check_all = false;
            continue;
        }
        Log::Info("需要下载的：" + p.url);
        if (const auto& staging = patch_staging[i])
            LauncherPatchStaging(p.dir).Stage(p.name, staging->key, staging->value);
        auto r = LauncherDownLoad::Download(p.url, p.name, p.dir, &LauncherPatch::OnSpeed);
        if (!r->isDone()) {
            r->OnResult([chain](RetryResult v) {
                if (!DownloadEnded(*chain, v)) return;
                ++chain->index;
                NextDownload(chain);
            });
            return;
        }
        if (!DownloadEnded(*chain, r->result())) return;
    }
}

// The end of entry `chain.index`'s download: false when the run ends with it.
bool LauncherPatch::DownloadEnded(DownloadChain& chain, RetryResult r) {
    if (chain.index >= patch_list.size()) return false;  // the pass started afresh meanwhile
    if (r == RetryResult::Stopped || r == RetryResult::NoView) {
        chain.end->Complete(false);
        return false;
    }
    // Copies: the completion action may change the list.
    LauncherDownLoad::dowmParam p = patch_list[chain.index];
    if (r != RetryResult::Done) {
        Log::Error("LauncherPatch: download refused: " + p.url);
        is_check_all = false;
        if (patch_staging[chain.index]) LauncherPatchStaging(p.dir).Remove(p.name);
        return true;
    }
    // Runs once for the entry: the run goes on only after it.
    if (p.cb_finish) EngineCallback::Run(p.cb_finish);
    LauncherPatchRecord::FlushIfDue();
    return true;
}

LauncherPatch::Step LauncherPatch::UnpackStep(int from) {
    auto done = AsyncResult<bool>::Create();
    StartOn(Unpack(from, done), done);
    return done;
}

Routine LauncherPatch::Unpack(int from, Step done) {
    StepGuard guard{done};
    Tip(Language_config::tipTextUnzipAb);
    Log::Info("开始检查下载下来的代码包");
    std::error_code ec;
    if (!fs::is_directory(LauncherTool::dst_lua_zip, ec)) {
        LauncherPatchRecord::Flush();
        SetPreference(PreferenceKeys::first_check_ab, "1");
        done->Complete(true);
        co_return;
    }
    if (!fs::is_directory(LauncherTool::dst_lua, ec)) {
        fs::create_directories(LauncherTool::dst_lua, ec);
        co_await WaitSeconds{1.01f};
    }
    LauncherPatchStaging staging(LauncherTool::dst_lua_zip);
    std::vector<LauncherPatchStaging::Archive> archives = staging.ArchivesInOrder();
    all_zip_fileinfo.clear();
    for (const auto& a : archives) all_zip_fileinfo.push_back(a.path);
    int attempts = 0;
    size_t n = archives.size();
    for (size_t count = from < 0 ? 0 : static_cast<size_t>(from); count < n;) {
        const LauncherPatchStaging::Archive& a = archives[count];
        if (Preferences::GetString(PreferenceKeys::is_check_dst_lua_zip) == "1")
            SetPreference(PreferenceKeys::is_check_dst_lua_zip, "0");
        Log::Info("开始解压" + a.path);
        UnzipResult r =
            co_await UnzipOperation::Start(a.path, LauncherTool::dst_lua + "/", [n, count](int64_t, int64_t) {
                if (LauncherUI* ui = View())
                    ui->setProgress(static_cast<float>(n), static_cast<float>(count), 3);
            });
        std::string key = a.staged ? a.staged->key : std::string();
        if (r == UnzipResult::Unzipped) {
            // Installed: its record waits for the Lua tree's data to be on the disk.
            if (!key.empty()) LauncherPatchRecord::Record(key, a.staged->value, LauncherTool::dst_lua);
            ++count;
            attempts = 0;
            continue;
        }
        Log::Warning("解压压缩包有误" + a.path);
        is_check_all = false;
        if (++attempts < kUnzipAttempts) continue;
        // Given up for this pass: the archive goes, so that the next pass fetches it again.
        Log::Error("LauncherPatch: gives up unpacking " + a.path);
        fs::remove(a.path, ec);
        staging.Remove(fs::path(a.path).filename().string());
        if (!key.empty()) {
            Preferences::DeleteKey(key);
            Preferences::Save();
        }
        ++count;
        attempts = 0;
    }
    // The unzip progress counts the archives done before the current one: at the end all are.
    if (n > 0)
        if (LauncherUI* ui = View()) ui->setProgress(static_cast<float>(n), static_cast<float>(n), 3);
    LauncherPatchRecord::Flush();
    SetPreference(PreferenceKeys::is_check_dst_lua_zip, "1");
    SetPreference(PreferenceKeys::first_check_ab, "1");
    done->Complete(true);
}

void LauncherPatch::Check_zip_lua() {
    StartPass(Stage::Unpack)->OnResult([](PatchResult p) {
        if (p == PatchResult::Passed && finish_cb) finish_cb();
    });
}

void LauncherPatch::UnZip_lua(int count, std::function<void()> cb) {
    UnpackStep(count)->OnResult([cb = std::move(cb)](bool ok) {
        if (ok && cb) cb();
    });
}
