// LauncherLocalRes: the whole bundle package "ab.zip" of the online version: the decision, the
// size list, the size dialog and the download, the unpacking and the record of the version.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/HttpClient.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Url.h"
#include "launcher/CompleteOnStop.h"
#include "launcher/Language_config.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherDialog.h"
#include "launcher/LauncherDownLoad.h"
#include "launcher/LauncherLocalRes.h"
#include "launcher/LauncherObb.h"
#include "launcher/LauncherRetry.h"
#include "launcher/LauncherText.h"
#include "launcher/LauncherTool.h"
#include "launcher/LauncherUI.h"
#include "launcher/Launcher_param.h"
#include "launcher/Param_config.h"
#include "launcher/PreferenceKeys.h"
#include "launcher/UnzipOperation.h"
#include "launcher/ZipUtility.h"

using namespace VornEngine;
namespace fs = std::filesystem;

namespace {

const char* const kArchive = "ab.zip";

std::string Version() {
    const JsonValue& data = Launcher_param::onlineParamDic;
    const JsonValue* v = data.isObject() ? data.Find("big_package_ver") : nullptr;
    return v ? v->ToText() : "";
}

std::string In(const char* name) {
    return LauncherTool::dst_package + "/" + name;
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

void Remove(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) Log::Warning("cannot delete " + path + ": " + ec.message());
}

std::string ReadVersionFile() {
    std::ifstream in(In(LauncherLocalRes::kPackageVersionFile), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void DropPartial() {
    Remove(In("ab.zip.temp"));
    Remove(In("ab.zip.temp.tag"));
}

// "ab.zip" and its partial download are kept only for the version they were fetched for.
void DropStale(const std::string& version) {
    bool any = IsFile(In(kArchive)) || IsFile(In("ab.zip.temp"));
    if (!any || ReadVersionFile() == version) return;
    Log::Warning("整包文件不属于版本 " + version + "，删除");
    Remove(In(kArchive));
    DropPartial();
    Remove(In(LauncherLocalRes::kPackageVersionFile));
}

std::string ListUrl(const std::string& version, const char* file) {
    return Launcher_param::onlineParamDic.isObject() && Launcher_param::onlineParamDic.Find("oss_path")
               ? Launcher_param::onlineParamDic.Find("oss_path")->ToText() + "/package/" +
                     LauncherTool::getOSSPlatformString() + "/" + Url::EncodePath(version) + "/" + file
               : std::string("/package/") + LauncherTool::getOSSPlatformString() + "/" +
                     Url::EncodePath(version) + "/" + file;
}

// The judged answer of the size list.
StepResult JudgeSize(HttpRequest* request, HttpResponse* response, std::optional<int64_t>& size) {
    size.reset();
    if (!request || !response) {
        Log::Info("无网络，是否重试请求整包资源列表");
        return StepResult::Failed(Language_config::titleTextNetworkError,
                                  Language_config::contentTextNetworkError);
    }
    Log::Info(std::string("http_finish originalRequest.State = ") + HttpRequestStateName(request->state()) +
              " response.IsSuccess = " + (response->isSuccess() ? "True" : "False"));
    auto httpError = [] {
        return StepResult::Failed(Language_config::titleTextHttpError, Language_config::contentTextHttpError);
    };
    if (request->state() != HttpRequestState::Finished || !response->isSuccess()) {
        Log::Info("http 请求出错，请重试");
        return httpError();
    }
    Launcher_param::res_packagelist = response->data();
    std::optional<JsonValue> list = Json::Parse(response->data());
    const JsonValue* s = list && list->isObject() ? list->Find("size") : nullptr;
    std::optional<int64_t> bytes = s ? s->ToInteger<int64_t>() : std::nullopt;
    if (!bytes || *bytes <= 0) {
        Log::Warning("整包资源列表不可用: " + response->data());
        return httpError();
    }
    Log::Info("整包大小:" + LauncherTool::number_format(*bytes));
    size = bytes;
    return StepResult::Done();
}

std::string SizeText(int64_t bytes) {
    return LauncherText::Format(Language_config::contentTextUpdatePackageEX,
                                {LauncherTool::number_format(bytes)});
}

}  // namespace

void LauncherLocalRes::GetPackageRequest(HttpRequest* request, HttpResponse* response) {
    JudgeSize(request, response, package_size);
}

Routine LauncherLocalRes::BigPackage(AsyncResultPtr<StepEnd> out) {
    CompleteOnStop<StepEnd> guard{out, StepEnd::Stopped};
    const std::string V = Version();
    DropStale(V);
    LauncherDownLoad::down_ex_list.clear();
    bool wanted = Preferences::GetString(PreferenceKeys::local_big_pack_ver, "0") != V &&
                  LauncherObb::obb_state == std::optional<std::string>("no_obb") &&
                  Param_config::big_package_ver != V;
    if (wanted) {
        StepEnd size = co_await PackageSizeStep();
        if (size != StepEnd::Done) co_return (void) out->Complete(size);
        StepEnd down = co_await DownPackStep();
        if (down != StepEnd::Done) co_return (void) out->Complete(down);
    }
    StepEnd unpacked = co_await UnpackStep();
    out->Complete(unpacked);
}

Routine LauncherLocalRes::PackageSize(AsyncResultPtr<StepEnd> out) {
    CompleteOnStop<StepEnd> guard{out, StepEnd::Stopped};
    // Each attempt reads the address anew, as a new request of the size list would.
    auto attempt = [] {
        Log::Info("获取当前版本更新大小");
        const std::string url = ListUrl(Version(), "zip_list.json");
        auto request = HttpRequest::Create(HttpMethod::Get, url);
        request->disableCache = true;
        request->connectTimeout = LauncherDownLoad::connectTimeout;
        request->timeout = LauncherDownLoad::requestTimeout;
        return VornEngine::Then(request->SendAsync(), [](const HttpResult& r) {
            return JudgeSize(r.request.get(), r.response(), package_size);
        });
    };
    auto retry = LauncherRetry::Run({"LauncherLocalRes", attempt});
    RetryResult r = co_await retry;
    if (r != RetryResult::Done || !package_size) co_return (void) out->Complete(StepEnd::Stopped);
    const std::string V = Version();
    int64_t S = *package_size;
    std::error_code ec;
    if (IsFile(In("ab.zip.temp"))) {
        auto have = static_cast<int64_t>(fs::file_size(In("ab.zip.temp"), ec));
        if (!ec && have >= S) {
            Log::Warning("ab.zip.temp 不小于整包，重新下载");
            DropPartial();
        } else if (!ec) {
            S -= have;
        }
    }
    Log::Info(In(kArchive));
    if (!IsFile(In(kArchive))) {
        fs::create_directories(LauncherTool::dst_package, ec);
        try {
            AtomicFile version(In(kPackageVersionFile));
            version.Write(V);
            version.Commit();
        } catch (const std::exception& e) {
            Log::Error(std::string("cannot write the package version: ") + e.what());
        }
        LauncherDownLoad::AddDownLoadItem(
            {ListUrl(V, kArchive), kArchive, LauncherTool::dst_package, S, nullptr});
    }
    out->Complete(StepEnd::Done);
}

Routine LauncherLocalRes::DownPack(AsyncResultPtr<StepEnd> out) {
    CompleteOnStop<StepEnd> guard{out, StepEnd::Stopped};
    int64_t T = LauncherDownLoad::GetDownLoadSize();
    if (T <= 0) co_return (void) out->Complete(StepEnd::Done);
    LauncherUI* view = Launcher::CurrentView();
    if (!view) {
        Log::Error("LauncherLocalRes: no launcher view");
        co_return (void) out->Complete(StepEnd::Stopped);
    }
    std::string content = SizeText(T);
    DialogAnswer a =
        co_await LauncherDialog::Ask(*view, Language_config::titleTextUpdatePackage, content, true, 0);
    if (a == DialogAnswer::Cancel) {
        LauncherTool::QuitApp();
        co_return (void) out->Complete(StepEnd::Quit);
    }
    if (a != DialogAnswer::Ok) co_return (void) out->Complete(StepEnd::Stopped);
    auto queue = LauncherDownLoad::RunQueue(0);
    RetryResult r = co_await queue;
    LauncherDownLoad::down_ex_list.clear();
    if (r == RetryResult::Unmendable) {
        // The bundle diff of the patcher fetches what the package would have brought.
        Log::Error("ab.zip cannot be downloaded; the chain goes on without it");
    } else if (r != RetryResult::Done) {
        co_return (void) out->Complete(StepEnd::Stopped);
    }
    out->Complete(StepEnd::Done);
}

Routine LauncherLocalRes::Unpack(AsyncResultPtr<StepEnd> out) {
    CompleteOnStop<StepEnd> guard{out, StepEnd::Stopped};
    LauncherUI* ui = Launcher::CurrentView();
    if (ui) ui->setTip(Language_config::tipTextUnzipAb);
    std::error_code ec;
    fs::create_directories(LauncherTool::dst, ec);
    fs::create_directories(LauncherTool::dst_ab, ec);
    fs::create_directories(LauncherTool::dst_ab_zip, ec);
    fs::create_directories(LauncherTool::dst_package, ec);
    DropStale(Version());
    // Only the archive itself: its partial download and the version file beside it are not archives.
    std::vector<std::string> archives;
    if (IsFile(In(kArchive))) archives.push_back(In(kArchive));
    const auto N = static_cast<float>(archives.size());
    if (archives.empty()) co_return (void) out->Complete(StepEnd::Done);

    bool ok = true;
    const std::string into = LauncherTool::dst_ab + "/";
    auto progress = [](int64_t current, int64_t total) {
        if (LauncherUI* v = Launcher::CurrentView())
            v->setProgress(static_cast<float>(total), static_cast<float>(current), 1);
    };
    PlatformKind platform = Application::platform();
    if (platform != PlatformKind::Android && ui) ui->setTip(Language_config::tipTextCopy);
    for (size_t i = 0; i < archives.size(); ++i) {
        if (platform == PlatformKind::Ios) {
            ok = ZipUtility::UnzipFile(archives[i], into) && ok;
            if (LauncherUI* v = Launcher::CurrentView()) v->setProgressCount(N, static_cast<int>(i + 1), 1);
            co_await WaitSeconds{0.01f};
            continue;
        }
        if (LauncherUI* v = Launcher::CurrentView()) v->setProgressCount(N, 0, 1);
        if (platform != PlatformKind::Android) co_await WaitSeconds{0.01f};
        auto unzip = UnzipOperation::Start(archives[i], into, progress);
        UnzipResult r = co_await unzip;
        Log::Info(platform == PlatformKind::Android ? "111111111111###########################"
                                                    : "###########################");
        ok = r == UnzipResult::Unzipped && ok;
        if (platform == PlatformKind::Android) co_await WaitSeconds{0.01f};
    }
    if (!ok) {
        // Not recorded: the bundle diff of the patcher fetches what is missing.
        Log::Error("ab.zip failed to unpack; deleted");
        Remove(In(kArchive));
        Remove(In(kPackageVersionFile));
        co_return (void) out->Complete(StepEnd::Done);
    }
    StepEnd finished = co_await FinishStep();
    out->Complete(finished);
}

Routine LauncherLocalRes::Finish(AsyncResultPtr<StepEnd> out) {
    CompleteOnStop<StepEnd> guard{out, StepEnd::Stopped};
    Preferences::SetString(PreferenceKeys::local_big_pack_ver, Version());
    Preferences::Save();
    Log::Info("delete_pack_pre");
    StepEnd deleted = co_await DeletePackStep();
    out->Complete(deleted);
}

Routine LauncherLocalRes::DeletePack(AsyncResultPtr<StepEnd> out) {
    CompleteOnStop<StepEnd> guard{out, StepEnd::Stopped};
    co_await WaitSeconds{0.5f};
    Log::Info("delete_pack");
    std::error_code ec;
    if (fs::exists(LauncherTool::dst_package, ec)) Remove(LauncherTool::dst_package);
    out->Complete(StepEnd::Done);
}
