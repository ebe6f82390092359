// LauncherLocalRes: the packaged bundle pages ("local_zip") and the rule that decides whether an
// updated app unpacks them again.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <vector>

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
#include "launcher/Launcher_param.h"
#include "launcher/PreferenceKeys.h"
#include "launcher/UnzipOperation.h"

using namespace VornEngine;

namespace {

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        size_t at = s.find(sep, from);
        parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// A whole decimal number, or nothing.
std::optional<int64_t> Number(const std::string& s) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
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

std::optional<JsonValue> DecodeObject(const std::optional<std::string>& text, const char* what) {
    if (!text) return std::nullopt;
    std::optional<JsonValue> v = Json::Parse(Trim(*text));
    if (!v || !v->isObject()) {
        Log::Warning(std::string(what) + " is not a JSON object");
        return std::nullopt;
    }
    return v;
}

void Unparsable(const std::string& what) {
    Log::Warning("版本号无法解析，跳过: " + what);
}

}  // namespace

bool LauncherLocalRes::UnpackAgain() {
    std::string packaged = LauncherTool::ab_pack_ver.value_or("");
    Log::Info("本地待解压ab版本文本" + packaged);
    if (packaged == "1") {
        Log::Info("未填本地版本号，不检测直接跳过");
        return false;
    }
    std::vector<std::string> p = Split(packaged, '_');
    std::optional<int64_t> a = p.size() >= 3 && !p[1].empty() ? Number(p[1].substr(1)) : std::nullopt;
    std::optional<int64_t> b = p.size() >= 3 ? Number(p[2]) : std::nullopt;
    if (!a || !b) {
        Unparsable("ab_pack_ver " + packaged);
        return false;
    }
    Log::Info("本地待解压ab版本号" + std::to_string(*a) + "_" + std::to_string(*b));
    std::string installed = Preferences::GetString(PreferenceKeys::local_ver, "false");
    Log::Info("apk最新ab版本号" + installed);
    if (installed == "false") {
        Log::Info("还没热更");
        return true;
    }
    std::vector<std::string> l = Split(installed, '_');
    if (l.empty() || l[0].empty() || l[0][0] != 'v') {
        Log::Info("最新版本号不符合规则，直接跳过覆盖安装逻辑处理");
        return false;
    }
    std::optional<int64_t> c = Number(l[0].substr(1));
    std::optional<int64_t> d = l.size() >= 2 ? Number(l[1]) : std::nullopt;
    if (!c || !d) {
        Unparsable("local_ver " + installed);
        return false;
    }
    Log::Info("本地已经解压ab版本号" + std::to_string(*c) + "_" + std::to_string(*d));
    if (*a < *c || (*a == *c && *b <= *d)) return false;
    std::string online =
        Launcher_param::onlineParamDic.isObject() && Launcher_param::onlineParamDic.Find("ver")
            ? Launcher_param::onlineParamDic.Find("ver")->ToText()
            : "";
    std::string first = Split(online, '_')[0];
    std::optional<int64_t> f = first.empty() ? std::nullopt : Number(first.substr(1));
    if (!f) {
        Unparsable("ver " + online);
        return false;
    }
    if (*f < *a) return false;
    Log::Info("对比版本相关，本地安卓ab版本比当前已安装ab版本新，开始解压ab文件");
    return true;
}

Routine LauncherLocalRes::Bundles(AsyncResultPtr<StepEnd> out) {
    CompleteOnStop<StepEnd> guard{out, StepEnd::Stopped};
    Log::Info("开始解析解压相关逻辑");
    if (Preferences::GetString(PreferenceKeys::local_ab_isUnzip, "0") == PreferenceKeys::kIsUnzip) {
        if (!UnpackAgain()) co_return (void) out->Complete(StepEnd::Done);
        Preferences::SetString(PreferenceKeys::local_ab_isUnzip, PreferenceKeys::kNotUnzip);
        Preferences::Save();
    }
    Log::Info("解析是否解压完毕 ");
    if (LauncherUI* ui = Launcher::CurrentView()) ui->setTip(Language_config::tipTextUnzipAb);
    std::error_code ec;
    std::filesystem::create_directories(LauncherTool::dst_ab, ec);

    // Each awaited operation is held in a local: no temporary lives across a suspension.
    auto listRead = ReadPackaged(Path::Combine(LauncherTool::src, "local_zip/res_list.json"));
    std::optional<std::string> listText = co_await listRead;
    auto pagesRead = ReadPackaged(Path::Combine(LauncherTool::src, "local_zip/zip_list.json"));
    std::optional<std::string> pagesText = co_await pagesRead;
    std::optional<JsonValue> list = DecodeObject(listText, "local_zip/res_list.json");
    if (!list) co_return (void) out->Complete(StepEnd::Skipped);
    const JsonValue* res = list->Find("res_list");
    if (list->size() == 0 || (res && res->isObject() && res->size() == 0)) {
        Preferences::SetString(PreferenceKeys::local_ab_isUnzip, PreferenceKeys::kIsUnzip);
        Preferences::Save();
        co_return (void) out->Complete(StepEnd::Done);
    }
    if (!res || !res->isObject()) {
        Log::Warning("local_zip/res_list.json has no \"res_list\" object");
        co_return (void) out->Complete(StepEnd::Skipped);
    }
    std::optional<JsonValue> pages = DecodeObject(pagesText, "local_zip/zip_list.json");
    const JsonValue* zc = pages ? pages->Find("zip_count") : nullptr;
    const JsonValue* ac = pages ? pages->Find("ab_count") : nullptr;
    std::optional<int32_t> zipCount = zc ? zc->ToInteger<int32_t>() : std::nullopt;
    std::optional<int32_t> abCount = ac ? ac->ToInteger<int32_t>() : std::nullopt;
    // A list of bundles needs a page at least; without a usable count nothing is recorded.
    if (!zipCount || *zipCount < 1 || !abCount || *abCount < 0) {
        Log::Warning("local_zip/zip_list.json is not usable: " + (pagesText ? *pagesText : std::string()));
        co_return (void) out->Complete(StepEnd::Skipped);
    }
    ab_page = *zipCount;
    ab_count = *abCount;
    cur_ab_page = 0;
    cur_ab_count = 0;
    Log::Info("开始解压ab_zip");
    bundle_list = *res;
    StepEnd pagesEnd = co_await PagesStep();
    out->Complete(pagesEnd);
}

Routine LauncherLocalRes::Pages(AsyncResultPtr<StepEnd> out) {
    CompleteOnStop<StepEnd> guard{out, StepEnd::Stopped};
    while (cur_ab_page < ab_page) {
        ++cur_ab_page;
        std::string uri = WebRequest::FileUri(
            Path::Combine(LauncherTool::src, "local_zip/ab" + std::to_string(cur_ab_page) + ".zip"));
        auto attempt = [uri]() {
            auto ok = AsyncResult<bool>::Create();
            WebRequest::Ptr request = WebRequest::Get(uri);
            request->SendWebRequest()->OnCompleted([request, ok, uri] {
                Log::Info(uri);
                if (!request->succeeded()) {
                    Log::Warning("packaged page cannot be read: " + uri + ": " + request->error());
                    return (void)ok->Complete(false);
                }
                auto progress = [](int64_t, int64_t) {
                    if (cur_ab_count < INT32_MAX) ++cur_ab_count;
                    float fraction =
                        ab_count > 0
                            ? std::min(1.0f, static_cast<float>(cur_ab_count) / static_cast<float>(ab_count))
                            : 1.0f;
                    if (LauncherUI* ui = Launcher::CurrentView())
                        ui->setProgressCount(fraction, cur_ab_count, 2);
                };
                UnzipOperation::Start(request->bytes(), LauncherTool::dst_ab + "/", progress)
                    ->OnResult([ok, uri](UnzipResult r) {
                        if (r != UnzipResult::Unzipped) Log::Info("解压失败重新解压" + uri);
                        ok->Complete(r == UnzipResult::Unzipped);
                    });
            });
            return ok;
        };
        auto retry = LauncherInstallRetry::Run("LauncherLocalRes", attempt);
        RetryResult r = co_await retry;
        if (r != RetryResult::Done)
            co_return (void) out->Complete(r == RetryResult::Cancelled ? StepEnd::Quit : StepEnd::Stopped);
    }
    // Every page is unpacked: the digests and versions of this installation.
    for (const auto& member : bundle_list.members()) {
        const JsonValue& entry = member.second;
        const std::string& name = member.first;
        const JsonValue* md5 = entry.isObject() ? entry.Find("md5") : nullptr;
        if (md5) Preferences::SetString(PreferenceKeys::bundle(name), md5->ToText());
    }
    std::string packaged = LauncherTool::ab_pack_ver.value_or("1");
    if (packaged != "1") {
        Preferences::SetString(PreferenceKeys::local_ver, packaged.size() > 4 ? packaged.substr(4) : "");
        Preferences::SetString(PreferenceKeys::first_check_ab, "0");
        Preferences::Save();
    }
    Preferences::SetString(PreferenceKeys::local_ab_isUnzip, PreferenceKeys::kIsUnzip);
    Preferences::Save();
    out->Complete(StepEnd::Done);
}
