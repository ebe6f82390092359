#include "launcher/LauncherApk.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/AndroidBridge.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Url.h"
#include "launcher/CompleteOnStop.h"
#include "launcher/Language_config.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherDialog.h"
#include "launcher/LauncherDownLoad.h"
#include "launcher/LauncherTool.h"
#include "launcher/LauncherUI.h"
#include "launcher/PlainName.h"

using namespace VornEngine;
namespace fs = std::filesystem;

LauncherApk::LauncherApk()
    : tip(Language_config::tip),
      tipinstallapk(Language_config::tipinstallapk),
      tipTextUpdateAPK(Language_config::tipTextUpdateAPK) {}

Routine LauncherApk::down_apk(Launcher* /*launcher*/, std::string oss_path, std::string apk_ver) {
    return Run({tip, tipinstallapk, tipTextUpdateAPK}, std::move(oss_path), std::move(apk_ver),
               AsyncResult<ApkResult>::Create());
}

AsyncResultPtr<ApkResult> LauncherApk::DownApk(std::string oss_path, std::string apk_ver) {
    auto result = AsyncResult<ApkResult>::Create();
    Launcher* l = Launcher::Current();
    if (!l || !l->activeAndEnabled()) {
        Log::Error("LauncherApk: no launcher");
        result->Complete(ApkResult::Stopped);
        return result;
    }
    l->StartRoutine(
        Run({tip, tipinstallapk, tipTextUpdateAPK}, std::move(oss_path), std::move(apk_ver), result));
    return result;
}

namespace {

// Empties `folder` but for the files that `keep` names; folders in it go too. Nothing fails.
void CleanFolder(const std::string& folder, const std::vector<std::string>& keep) {
    std::error_code ec;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        std::string name = entry.filename().string();
        Log::Info("检测文件" + name);
        if (std::find(keep.begin(), keep.end(), name) != keep.end()) continue;
        Log::Info("删除文件" + name);
        std::error_code rm;
        fs::remove_all(entry, rm);
        if (rm) Log::Warning("LauncherApk: cannot delete " + entry.string() + ": " + rm.message());
    }
}

}  // namespace

Routine LauncherApk::Run(Texts texts, std::string oss_path, std::string apk_ver,
                         AsyncResultPtr<ApkResult> result) {
    CompleteOnStop<ApkResult> guard{result, ApkResult::Stopped};
    if (!PlainName::Is(apk_ver)) {
        Log::Error("LauncherApk: \"apk_ver\" is not a file name: " + apk_ver);
        if (LauncherUI* view = Launcher::CurrentView()) {
            std::string content = Language_config::down_err + "\n" + apk_ver;
            auto asked = LauncherDialog::Ask(*view, texts.tip, content, false, 0);
            DialogAnswer a = co_await asked;
            if (a == DialogAnswer::Dismissed) co_return;
        }
        LauncherTool::QuitApp();
        result->Complete(ApkResult::Refused);
        co_return;
    }
    const std::string P = Application::writableDataPath() + "/apk";
    const std::string N = apk_ver;
    const std::string A = oss_path + "/apk/" + Url::EncodePath(N);
    Log::Info("apk保存地址" + P);
    Log::Info("apk下载地址" + A);

    std::error_code ec;
    bool present = false;
    if (!fs::is_directory(P, ec)) {
        Log::Info("创建文件夹");
        fs::remove(P, ec);  // a file where the folder belongs
        fs::create_directories(P, ec);
        co_await WaitSeconds{0.5f};
    } else {
        // The current version's partial download (and its validator) stays to be resumed.
        CleanFolder(P, {N, N + ".temp", N + ".temp.tag"});
        present = fs::is_regular_file(P + "/" + N, ec);
    }
    if (!present) {
        if (LauncherUI* view = Launcher::CurrentView()) view->setTip(texts.tipTextUpdateAPK);
        auto download = LauncherDownLoad::Download(A, N, P);
        RetryResult r = co_await download;
        if (r != RetryResult::Done) {
            Log::Error("LauncherApk: the package was not downloaded");
            result->Complete(r == RetryResult::Stopped ? ApkResult::Stopped : ApkResult::Failed);
            co_return;
        }
    }
    const std::string file = P + "/" + N;
    for (;;) {
        LauncherUI* view = Launcher::CurrentView();
        if (!view) {
            Log::Error("LauncherApk: no launcher view");
            co_return;
        }
        std::string content = N + texts.tipinstallapk;
        auto asked = LauncherDialog::Ask(*view, texts.tip, content, true, 0);
        DialogAnswer a = co_await asked;
        if (a == DialogAnswer::Dismissed) co_return;
        if (a == DialogAnswer::Cancel) {
            LauncherTool::QuitApp();
            result->Complete(ApkResult::Quit);
            co_return;
        }
        if (Application::platform() == PlatformKind::Android) {
            try {
                AndroidBridge::CallActivity<void>("InstallApk", {file});
            } catch (const std::exception& e) {
                Log::Error(std::string("InstallApk: ") + e.what());
            }
        }
        // Back from the installer without the app replaced: offer it again.
        co_await NextFrame{};
    }
}
