// LauncherLocalRes: the packaged Lua configuration and code archives ("zip_lua"): collecting
// those not yet installed (copied out of the package first on Android) and unpacking them into
// the Lua tree, one after the other, each marked once it is in.
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Path.h"
#include "engine/Preferences.h"
#include "engine/WebRequest.h"
#include "launcher/CompleteOnStop.h"
#include "launcher/Language_config.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherInstallRetry.h"
#include "launcher/LauncherLocalRes.h"
#include "launcher/LauncherTool.h"
#include "launcher/LauncherUI.h"
#include "launcher/PlainName.h"
#include "launcher/PreferenceKeys.h"
#include "launcher/UnzipOperation.h"

using namespace VornEngine;
namespace fs = std::filesystem;

namespace {

bool OnAndroid() {
    return Application::platform() == PlatformKind::Android;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

void RemoveAll(const std::string& path) {
    std::error_code ec;
    if (fs::exists(path, ec)) fs::remove_all(path, ec);
    if (ec) Log::Warning("cannot delete " + path + ": " + ec.message());
}

// True when `folder` had to be made.
bool MadeFolder(const std::string& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return false;
    fs::create_directories(folder, ec);
    if (ec) Log::Error("cannot create " + folder + ": " + ec.message());
    return true;
}

bool Unmarked(const std::string& name) {
    return Preferences::GetString(PreferenceKeys::isUnzip(name), "") != name;
}

std::string Trim(const std::string& s) {
    auto white = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    size_t a = 0, b = s.size();
    while (a < b && white(s[a])) ++a;
    while (b > a && white(s[b - 1])) --b;
    return s.substr(a, b - a);
}

std::function<void()> ConfMark(std::string name, std::string md5) {
    return [name, md5] {
        Log::Info(name + "_isUnzip__保存已经解压本地key_" + name);
        Preferences::SetString(PreferenceKeys::isUnzip(name), name);
        Preferences::SetString(PreferenceKeys::configPackage(name), md5);
        Preferences::Save();
    };
}

std::function<void()> CodeMark(std::string name) {
    return [name] {
        Log::Info(name + "_isUnzip_保存已经解压本地key__" + name);
        Preferences::SetString(PreferenceKeys::isUnzip(name), name);
        Preferences::Save();
    };
}

LauncherLocalRes::StepEnd Ending(RetryResult r) {
    return r == RetryResult::Cancelled ? LauncherLocalRes::StepEnd::Quit : LauncherLocalRes::StepEnd::Stopped;
}

}  // namespace

Routine LauncherLocalRes::Conf(AsyncResultPtr<StepEnd> out) {
    CompleteOnStop<StepEnd> guard{out, StepEnd::Stopped};
    if (Preferences::GetString(PreferenceKeys::is_check_dst_lua_zip, "0") == "1" &&
        Exists(LauncherTool::dst_lua_zip))
        RemoveAll(LauncherTool::dst_lua_zip);
    if (Preferences::GetString(PreferenceKeys::is_check_conf, "0") == "1")
        co_return (void) out->Complete(StepEnd::Done);
    if (LauncherUI* ui = Launcher::CurrentView()) ui->setTip(Language_config::tipTextUnzipAb);
    const std::string folder = Path::Combine(LauncherTool::src, "zip_lua/conf/config");
    const std::string listPath = Path::Combine(LauncherTool::src, "zip_lua/conf/res_list.json");
    Log::Info("开始解析res_list" + WebRequest::FileUri(listPath));
    std::optional<std::string> text = co_await ReadPackaged(listPath);
    std::optional<JsonValue> map = text ? Json::Parse(Trim(*text)) : std::nullopt;
    if (!map || !map->isObject()) {
        Log::Warning("zip_lua/conf/res_list.json is not usable");
        co_return (void) out->Complete(StepEnd::Skipped);
    }
    // Only plain names become files; the others are left out, logged.
    std::vector<std::pair<std::string, std::string>> listed;  // name, md5
    for (const auto& member : map->members()) {
        const std::string& name = member.first;
        const JsonValue& entry = member.second;
        if (!PlainName::Is(name)) {
            Log::Warning("configuration archive name refused: " + name);
            continue;
        }
        const JsonValue* md5 = entry.isObject() ? entry.Find("md5") : nullptr;
        listed.emplace_back(name, md5 ? md5->ToText() : "");
    }

    std::string from = folder;
    if (OnAndroid()) {
        const std::string staging = LauncherTool::dst_conf_lua_zip;
        if (MadeFolder(staging)) co_await WaitSeconds{1.01f};
        int count = 0;
        for (const auto& item : listed) {
            const std::string& name = item.first;
            ++count;
            if (LauncherUI* ui = Launcher::CurrentView())
                ui->setProgressCount(static_cast<float>(listed.size()), count, 1);
            std::string src = Path::Combine(folder, name + ".zip"), dst = staging + "/" + name + ".zip";
            auto retry =
                LauncherInstallRetry::Run("LauncherLocalRes", [src, dst] { return CopyAttempt(src, dst); });
            RetryResult r = co_await retry;
            if (r != RetryResult::Done) co_return (void) out->Complete(Ending(r));
        }
        Log::Info("开始解析conf" + staging);
        from = staging;
    }
    for (const auto& item : listed) {
        const std::string& name = item.first;
        std::string path = from + "/" + name + ".zip";
        if (!IsFile(path) || !Unmarked(name)) continue;
        Log::Info(OnAndroid() ? "添加__" + name + "conf__" + path : "添加" + path);
        action_param_list.push_back({path, ConfMark(name, item.second)});
    }
    out->Complete(StepEnd::Done);
}

Routine LauncherLocalRes::Src(AsyncResultPtr<StepEnd> out) {
    CompleteOnStop<StepEnd> guard{out, StepEnd::Stopped};
    if (Preferences::GetString(PreferenceKeys::is_check_src, "0") == "1")
        co_return (void) out->Complete(StepEnd::Done);
    if (LauncherUI* ui = Launcher::CurrentView()) ui->setTip(Language_config::tipTextUnzipAb);
    auto param = [](const char* key) {
        const JsonValue& p = LauncherTool::localParam;
        const JsonValue* v = p.isObject() ? p.Find(key) : nullptr;
        return v ? v->ToText() : std::string();
    };
    const std::string F = param("fwk_ver"), G = param("game_ver");
    if (!OnAndroid()) {
        std::string folder = LauncherTool::src + "/zip_lua/";
        std::vector<fs::path> entries;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            entries.push_back(it->path());
        std::sort(entries.begin(), entries.end());
        for (const fs::path& entry : entries) {
            std::string path = entry.string();
            Log::Info(path);
            if (!IsFile(path) || entry.extension() != ".zip") continue;
            std::string name = entry.stem().string();
            if (!Unmarked(name)) continue;
            Log::Info("添加_src__" + path);
            action_param_list.push_back({path, CodeMark(name)});
        }
        co_return (void) out->Complete(StepEnd::Done);
    }

    std::vector<std::string> names{F, G};
    if (G == F) names.pop_back();
    for (const std::string& n : names) Log::Info("匹配到" + n);
    const std::string staging = LauncherTool::dst_src_lua_zip;
    if (MadeFolder(staging)) co_await WaitSeconds{1.01f};
    int count = 0;
    for (const std::string& n : names) {
        ++count;
        if (LauncherUI* ui = Launcher::CurrentView()) ui->setProgressCount(2, count, 1);
        std::string src = Path::Combine(LauncherTool::src + "/zip_lua", n + ".zip"),
                    dst = staging + "/" + n + ".zip";
        bool plain = PlainName::Is(n);
        if (!plain) Log::Error("code version is not a file name: \"" + n + "\"");
        auto retry = LauncherInstallRetry::Run("LauncherLocalRes", [src, dst, plain] {
            return plain ? CopyAttempt(src, dst) : AsyncResult<bool>::Completed(false);
        });
        RetryResult r = co_await retry;
        if (r != RetryResult::Done) co_return (void) out->Complete(Ending(r));
    }
    // Leftovers of an earlier version are not installed.
    std::error_code ec;
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator it(staging, ec), end; !ec && it != end; it.increment(ec)) {
        std::string file = it->path().filename().string();
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& n) { return file == n + ".zip"; }))
            leftovers.push_back(it->path());
    }
    for (const fs::path& p : leftovers) RemoveAll(p.string());
    for (const std::string& n : names) {
        std::string path = staging + "/" + n + ".zip";
        Log::Info(path);
        if (!Unmarked(n)) continue;
        Log::Info("添加_src__" + path);
        action_param_list.push_back({path, CodeMark(n)});
    }
    out->Complete(StepEnd::Done);
}

Routine LauncherLocalRes::LuaUnzip(int count, AsyncResultPtr<StepEnd> out) {
    CompleteOnStop<StepEnd> guard{out, StepEnd::Stopped};
    if (MadeFolder(LauncherTool::dst_lua)) co_await WaitSeconds{1.01f};
    for (size_t i = count < 0 ? 0 : static_cast<size_t>(count); i < action_param_list.size(); ++i) {
        Action_param record = action_param_list[i];
        Log::Info("开始解压" + record.fileSystemInfo);
        auto attempt = [path = record.fileSystemInfo, i] {
            auto progress = [i](int64_t, int64_t) {
                if (LauncherUI* ui = Launcher::CurrentView())
                    ui->setProgressCount(static_cast<float>(action_param_list.size()), static_cast<int>(i),
                                         3);
            };
            return Then(UnzipOperation::Start(path, LauncherTool::dst_lua + "/", progress),
                        [path](UnzipResult r) {
                            if (r != UnzipResult::Unzipped) Log::Info("解压失败重新解压" + path);
                            return r == UnzipResult::Unzipped;
                        });
        };
        auto retry = LauncherInstallRetry::Run("LauncherLocalRes", attempt);
        RetryResult r = co_await retry;
        if (r != RetryResult::Done) co_return (void) out->Complete(Ending(r));
        if (record.cb_finish) EngineCallback::Run(record.cb_finish);
    }
    RemoveAll(LauncherTool::dst_conf_lua_zip);
    RemoveAll(LauncherTool::dst_src_lua_zip);
    out->Complete(StepEnd::Done);
}
