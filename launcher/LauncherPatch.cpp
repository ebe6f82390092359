#include "launcher/LauncherPatch.h"

#include <filesystem>
#include <initializer_list>
#include <limits>
#include <memory>

#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Url.h"
#include "launcher/Language_config.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherPatchDialog.h"
#include "launcher/LauncherPatchList.h"
#include "launcher/LauncherPatchStaging.h"
#include "launcher/LauncherTool.h"
#include "launcher/LauncherUI.h"
#include "launcher/Launcher_param.h"
#include "launcher/Md5Handle.h"
#include "launcher/PreferenceKeys.h"

using namespace VornEngine;
namespace fs = std::filesystem;

namespace {

const char* const kWho = "LauncherPatch";

LauncherUI* View() {
    return Launcher::CurrentView();
}

void Tip(const std::string& text) {
    if (LauncherUI* ui = View()) ui->setTip(text);
}

StepResult HttpFailed() {
    return StepResult::Failed(Language_config::titleTextHttpError, Language_config::contentTextHttpError);
}

AsyncResultPtr<bool> DoneWhen(const AsyncResultPtr<RetryResult>& r) {
    return Then(r, [](RetryResult v) { return v == RetryResult::Done; });
}

// A version of the online parameters: text or a whole number, usable as a file and key name.
std::optional<std::string> Version(const JsonValue* v, std::string* why, const char* key) {
    if (!v) {
        *why = std::string("\"") + key + "\" missing";
        return std::nullopt;
    }
    std::string text;
    if (v && v->isString())
        text = v->asString();
    else if (v && v->ToInteger())
        text = std::to_string(*v->ToInteger());
    else {
        *why = std::string("\"") + key + "\" missing or not a version";
        return std::nullopt;
    }
    if (std::string refused = LauncherPatchList::RefuseName(text, LauncherTool::dst_lua_zip, ".zip");
        !refused.empty()) {
        *why = std::string("\"") + key + "\": " + refused;
        return std::nullopt;
    }
    return text;
}

const JsonValue* Member(const JsonValue& map, const char* key) {
    return map.isObject() ? map.Find(key) : nullptr;
}

std::string FirstOf(const char* preference, const char* packageKey) {
    std::string v = Preferences::GetString(preference);
    if (!v.empty()) return v;
    const JsonValue* p = Member(LauncherTool::localParam, packageKey);
    return p ? p->ToText() : std::string();
}

std::string Enc(const std::string& part) {
    return Url::EncodePath(part);
}

}  // namespace

// ---- parameters and the "hot_type" table ----

std::optional<LauncherPatch::Params> LauncherPatch::ReadParams(std::string* why) {
    std::string ignored;
    if (!why) why = &ignored;
    const JsonValue& data = Launcher_param::onlineParamDic;
    if (!data.isObject()) {
        *why = "no online parameters";
        return std::nullopt;
    }
    Params p;
    const JsonValue* oss = data.Find("oss_path");
    if (!oss || !oss->isString() ||
        (oss->asString().rfind("http://", 0) != 0 && oss->asString().rfind("https://", 0) != 0) ||
        oss->asString().find_first_of(std::string("\\ \0\r\n", 5)) != std::string::npos) {
        *why = "\"oss_path\" missing or not an http(s) address";
        return std::nullopt;
    }
    p.oss_path = oss->asString();
    struct {
        const char* key;
        std::string* field;
    } versions[] = {
        {"ver", &p.ver}, {"config_ver", &p.config_ver}, {"game_ver", &p.game_ver}, {"qel_ver", &p.qel_ver}};
    for (auto& v : versions) {
        auto text = Version(data.Find(v.key), why, v.key);
        if (!text) return std::nullopt;
        *v.field = *text;
    }
    struct {
        const char* key;
        int64_t* field;
    } sizes[] = {{"qel_size", &p.qel_size}, {"game_size", &p.game_size}};
    for (auto& s : sizes) {
        const JsonValue* v = data.Find(s.key);
        std::optional<int64_t> n = v ? v->ToInteger() : std::nullopt;
        if (!n || *n < 0) {
            *why = std::string("\"") + s.key + "\" missing or not a size";
            return std::nullopt;
        }
        *s.field = *n;
    }
    if (const JsonValue* h = data.Find("hot_type")) p.hot_type = h->ToInteger();
    if (const JsonValue* n = data.Find("not_new_check")) p.not_new_check = n->ToInteger() == 1;
    // The "urls" overrides become names too.
    for (const JsonValue* urls :
         std::initializer_list<const JsonValue*>{Member(data, "urls"), &Launcher_param::onlineParamDic_urls})
        for (const char* key : {"config_ver", "game_ver"})
            if (const JsonValue* v = urls ? Member(*urls, key) : nullptr; v && !Version(v, why, key))
                return std::nullopt;
    return p;
}

std::string LauncherPatch::LocalConfigVer() {
    return FirstOf(PreferenceKeys::local_config_ver, "config_ver");
}

std::string LauncherPatch::LocalGameVer() {
    return FirstOf(PreferenceKeys::local_game_ver, "game_ver");
}

// The "urls" object that "hot_type" names: inside "data" for 1, the top-level one for 2.
const JsonValue* LauncherPatch::HotUrls(const Params& params) {
    if (!params.hot_type) return nullptr;
    if (*params.hot_type == 1) return Member(Launcher_param::onlineParamDic, "urls");
    if (*params.hot_type == 2) return &Launcher_param::onlineParamDic_urls;
    return nullptr;
}

LauncherPatch::Selection LauncherPatch::Select(const Params& params) {
    Selection s;
    s.config_ver = params.config_ver;
    if (Launcher_param::is_fix_app) return s;
    const JsonValue* urls = HotUrls(params);
    std::string ignored;
    // An override that is not a usable version counts as absent.
    if (auto c = Version(urls ? Member(*urls, "config_ver") : nullptr, &ignored, "config_ver")) {
        s.config_ver = *c;
        s.config_folder = "difhot/hotzip";
        s.skip_config = *params.hot_type == 2 && s.config_ver == LocalConfigVer();
    }
    if (auto g = Version(urls ? Member(*urls, "game_ver") : nullptr, &ignored, "game_ver")) {
        s.code = Selection::Code::Differential;
        s.game_ver = *g;
    }
    return s;
}

// ---- the pass ----

AsyncResultPtr<PatchResult> LauncherPatch::Run() {
    return StartPass(Stage::Full);
}

void LauncherPatch::Check(std::function<void()> cb) {
    finish_cb = std::move(cb);
    request_ab_md5_file();
}

AsyncResultPtr<PatchResult> LauncherPatch::StartPass(Stage from) {
    auto result = AsyncResult<PatchResult>::Create();
    Launcher* l = Launcher::Current();
    if (!l || !l->activeAndEnabled()) {
        Log::Error("LauncherPatch: no running launcher");
        result->Complete(PatchResult::Stopped);
        return result;
    }
    launcher = l;
    l->StartRoutine(Pass(from, result));
    return result;
}

void LauncherPatch::Forget() {
    finish_cb = nullptr;
    StartFresh();
}

void LauncherPatch::StartFresh() {
    patch_list.clear();
    patch_staging.clear();
    is_check_all = true;
    patch_size = 0;
    patch_size_t = 0;
    speedinfo.clear();
    last_info_time = 0;
}

void LauncherPatch::Append(LauncherDownLoad::dowmParam p, std::optional<Staging> staging) {
    patch_list.push_back(std::move(p));
    patch_staging.push_back(std::move(staging));
}

Routine LauncherPatch::Pass(Stage from, AsyncResultPtr<PatchResult> result) {
    struct Guard {
        AsyncResultPtr<PatchResult> r;
        ~Guard() {
            if (!r->isDone()) r->Complete(PatchResult::Stopped);
        }
    } guard{result};
    auto stop = [&] { result->Complete(PatchResult::Stopped); };
    for (;;) {
        if (from == Stage::Full) StartFresh();
        if (!co_await ParamsStep()) co_return stop();
        if (from == Stage::Full) {
            if (!co_await BundleListStep()) co_return stop();
            from = Stage::Diff;
        }
        if (from == Stage::Diff) {
            if (!co_await DiffStep()) {
                // The list held is not usable (the scripts replaced it): the failed request's
                // dialog, and OK fetches it again.
                LauncherUI* view = View();
                if (!view) co_return stop();
                DialogAnswer again = co_await LauncherPatchDialog::Ask(
                    *view, Language_config::titleTextHttpError, Language_config::contentTextHttpError, false,
                    Launcher::delaySecond, &finish_cb);
                if (again != DialogAnswer::Ok) co_return stop();
                from = Stage::Full;
                continue;
            }
            from = Stage::Config;
        }
        if (from == Stage::Config) {
            if (!co_await ConfStep() || !co_await CodeStep()) co_return stop();
            if (!patch_list.empty()) {
                PatchResult answer = co_await SizeStep();
                if (answer != PatchResult::Passed) {
                    result->Complete(answer);
                    co_return;
                }
                if (!co_await DownloadStep()) co_return stop();
            }
        }
        if (!co_await UnpackStep(0)) co_return stop();
        // The gate.
        if (is_check_all) {
            result->Complete(PatchResult::Passed);
            co_return;
        }
        Log::Info("md5比对有问题需要重新检测");
        LauncherUI* ui = View();
        if (!ui) co_return stop();
        DialogAnswer answer = co_await LauncherPatchDialog::Ask(
            *ui, Language_config::down_err, Language_config::erro_down_md5TextTip, false, 0, &finish_cb);
        if (answer != DialogAnswer::Ok) co_return stop();
        from = Stage::Full;
    }
}

LauncherPatch::Step LauncherPatch::ParamsStep() {
    return DoneWhen(LauncherRetry::Run({kWho, [] {
                                            std::string why;
                                            params_ = ReadParams(&why);
                                            if (params_)
                                                return AsyncResult<StepResult>::Completed(StepResult::Done());
                                            Log::Error("LauncherPatch: online parameters refused: " + why);
                                            return AsyncResult<StepResult>::Completed(HttpFailed());
                                        }}));
}

// ---- the bundle list ----

void LauncherPatch::request_ab_md5_file() {
    StartPass(Stage::Full)->OnResult([](PatchResult r) {
        if (r == PatchResult::Passed && finish_cb) finish_cb();
    });
}

LauncherPatch::Step LauncherPatch::BundleListStep() {
    return DoneWhen(LauncherRetry::Run({kWho, [] { return BundleListAttempt(); }}));
}

AsyncResultPtr<StepResult> LauncherPatch::BundleListAttempt() {
    Log::Info("开始校验MD5！");
    std::string url = params_->oss_path + "/ver/" + LauncherTool::getOSSPlatformString() + "/ver_" +
                      Enc(params_->ver) + "/res_list.json";
    Log::Info("请求res_list URL：" + url);
    auto request = HttpRequest::Create(HttpMethod::Get, url);
    request->disableCache = true;
    request->connectTimeout = LauncherDownLoad::connectTimeout;
    request->timeout = LauncherDownLoad::requestTimeout;
    Tip(Language_config::tipTextMd5File);
    return Then(request->SendAsync(),
                [](const HttpResult& r) { return EvaluateBundleList(r.request.get(), r.response()); });
}

StepResult LauncherPatch::EvaluateBundleList(HttpRequest* request, HttpResponse* response) {
    Tip(Language_config::tipTextNull);
    if (!request || !response) {
        Log::Info("无网络，是否重试请求校验MD5");
        return StepResult::Failed(Language_config::titleTextNetworkError,
                                  Language_config::contentTextNetworkError);
    }
    Log::Info(std::string("http_finish originalRequest.State = ") + HttpRequestStateName(request->state()) +
              " response.IsSuccess = " + (response->isSuccess() ? "True" : "False"));
    if (request->state() != HttpRequestState::Finished || !response->isSuccess()) {
        Log::Info("http 请求出错，请重试");
        return HttpFailed();
    }
    auto read = LauncherPatchList::ReadBundleList(response->data(), LauncherTool::dst_ab);
    if (!read.listing) {
        Log::Error("LauncherPatch: bundle list refused: " + read.why);
        return HttpFailed();
    }
    Launcher_param::res_list = response->data();
    return StepResult::Done();
}

void LauncherPatch::on_request_ab_md5_file(HttpRequest* request, HttpResponse* response) {
    StepResult r = EvaluateBundleList(request, response);
    if (r.kind == StepResult::Kind::Done) {
        StartPass(Stage::Diff)->OnResult([](PatchResult p) {
            if (p == PatchResult::Passed && finish_cb) finish_cb();
        });
        return;
    }
    if (LauncherUI* ui = View())
        ui->showDialog(
            r.title, r.content, [] { request_ab_md5_file(); }, nullptr, Launcher::delaySecond, &finish_cb);
}

LauncherPatch::Step LauncherPatch::DiffStep() {
    Tip(Language_config::tipTextCheckMd5);
    std::string dirPath = params_->oss_path + "/ver/" + LauncherTool::getOSSPlatformString() + "/ver_" +
                          Enc(params_->ver) + "/ab/";
    return Then(Md5Handle::Run(dirPath, LauncherTool::dst_ab), [](const Md5Handle::Diff& d) {
        if (!d.usable) return false;
        if (LauncherUI* ui = View()) ui->setProgress(1.0f, 1.0f, 1);
        Log::Info("md5 finish");
        for (const auto& p : d.list) Append(p);
        return true;
    });
}

// ---- the package lists ----

AsyncResultPtr<std::optional<std::string>> LauncherPatch::FetchPackageList(std::string url) {
    auto body = std::make_shared<std::optional<std::string>>();
    auto attempt = [url, body] {
        return Then(LauncherDownLoad::RequestHttp(url), [body](const LauncherDownLoad::Fetched& f) {
            if (f.result != RetryResult::Done) return StepResult::Unmendable();
            auto parsed =
                LauncherPatchList::ParsePackageList(f.http.response()->data(), LauncherTool::dst_lua_zip);
            if (!parsed.entries) {
                Log::Error("LauncherPatch: package list refused: " + parsed.why);
                return HttpFailed();
            }
            *body = f.http.response()->data();
            return StepResult::Done();
        });
    };
    return Then(LauncherRetry::Run({kWho, std::move(attempt)}),
                [body](RetryResult r) { return r == RetryResult::Done ? *body : std::nullopt; });
}

void LauncherPatch::Archive(const std::string& url, const std::string& name, int64_t size,
                            const std::string& md5, const std::string& key, const std::string& value,
                            const char* failLog) {
    LauncherDownLoad::dowmParam p;
    p.url = url;
    p.name = name;
    p.dir = LauncherTool::dst_lua_zip;
    p.size = size;
    p.cb_finish = [name, md5, size, failLog] {
        std::string path = LauncherTool::dst_lua_zip + "/" + name;
        LauncherPatchStaging staging(LauncherTool::dst_lua_zip);
        bool good;
        std::string local;
        if (!md5.empty()) {
            local = Md5Handle::FileMd5(path);
            good = !local.empty() && LauncherPatchList::SameMd5(local, md5);
        } else {
            std::error_code ec;
            auto bytes = fs::file_size(path, ec);
            good = !ec && static_cast<int64_t>(bytes) == size;
            local = ec ? std::string() : std::to_string(bytes);
        }
        if (good) {
            staging.SetVerified(name);
            return;
        }
        std::string package = name.substr(0, name.size() - 4);
        Log::Warning(failLog + package + " 本地的md5:" + local +
                     " 新的md5:" + (md5.empty() ? std::to_string(size) : md5));
        is_check_all = false;
        std::error_code ec;
        fs::remove(path, ec);
        staging.Remove(name);
    };
    Append(std::move(p), Staging{key, value});
}

void LauncherPatch::check_conf_lua() {
    StartPass(Stage::Config)->OnResult([](PatchResult p) {
        if (p == PatchResult::Passed && finish_cb) finish_cb();
    });
}

LauncherPatch::Step LauncherPatch::ConfStep() {
    Selection s = Select(*params_);
    if (s.skip_config) return AsyncResult<bool>::Completed(true);
    std::string base = params_->oss_path + "/" + s.config_folder + "/" + Enc(s.config_ver) + "/";
    std::string url = base + "res_list.json";
    Log::Info("开始下热更资源json" + url);
    bool difhot = s.config_folder == "difhot/hotzip";
    return Then(FetchPackageList(url), [base, difhot](const std::optional<std::string>& body) {
        if (!body) return false;
        auto parsed = LauncherPatchList::ParsePackageList(*body, LauncherTool::dst_lua_zip);
        if (!parsed.entries) return false;
        for (const auto& e : *parsed.entries) {
            std::string stored = Preferences::GetString(PreferenceKeys::configPackage(e.name));
            if (!Launcher_param::is_fix_app && LauncherPatchList::SameMd5(stored, e.md5)) continue;
            Log::Info("需要下载配置表包" + e.name + " 旧的md5:" + stored + " 新的md5:" + e.md5);
            std::string url = (difhot ? base : base + "config/") + Enc(e.name + ".zip");
            Archive(url, e.name + ".zip", e.size, e.md5, PreferenceKeys::configPackage(e.name), e.md5,
                    "配置表包md5比对有误");
        }
        return true;
    });
}

// ---- the code packages ----

LauncherPatch::Step LauncherPatch::CodeStep() {
    Selection s = Select(*params_);
    if (!Launcher_param::is_fix_app && params_->hot_type &&
        (*params_->hot_type == 1 || *params_->hot_type == 2)) {
        std::string h = std::to_string(*params_->hot_type);
        if (s.code == Selection::Code::Differential) {
            Log::Info(h + "新版,走json机制");
            return NewCheckStep();
        }
        if (*params_->hot_type == 2) Log::Info(h + "竟然没有game_ver??");
    }
    Log::Info("旧版,走版号机制");
    check_lua_update(nullptr, false);
    return AsyncResult<bool>::Completed(true);
}

void LauncherPatch::new_check_lua_update(std::function<void()> cb) {
    std::string why;
    params_ = ReadParams(&why);
    if (!params_) {
        Log::Error("LauncherPatch: online parameters refused: " + why);
        return;
    }
    NewCheckStep()->OnResult([cb = std::move(cb)](bool ok) {
        if (ok && cb) cb();
    });
}

LauncherPatch::Step LauncherPatch::NewCheckStep() {
    Selection s = Select(*params_);
    std::string g = s.game_ver;
    if (s.code != Selection::Code::Differential) {
        // Reached from the scripts without a differential version: the framework package only.
        Log::Error("LauncherPatch: no differential game_ver");
        check_lua_update(nullptr, true);
        return AsyncResult<bool>::Completed(true);
    }
    if (*params_->hot_type != 1 && g == LocalGameVer()) {
        Log::Info("版本号相同直接走框架热更了" + g + "   " + LocalGameVer());
        check_lua_update(nullptr, true);
        return AsyncResult<bool>::Completed(true);
    }
    std::string base = params_->oss_path + "/difhot/pkg/" + Enc(g) + "/";
    std::string url = base + "res_list.json";
    Log::Info("开始下热更代码json" + url);
    return Then(FetchPackageList(url), [base](const std::optional<std::string>& body) {
        if (!body) return false;
        auto parsed = LauncherPatchList::ParsePackageList(*body, LauncherTool::dst_lua_zip);
        if (!parsed.entries) return false;
        for (const auto& e : *parsed.entries) {
            std::string key = PreferenceKeys::difhot(e.name);
            std::string stored = Preferences::GetString(key);
            if (LauncherPatchList::SameMd5(stored, e.md5)) continue;
            Log::Info("需要下载代码包" + e.name + " 旧的md5:" + stored + " 新的md5:" + e.md5);
            Archive(base + Enc(e.name + ".zip"), e.name + ".zip", e.size, e.md5, key, e.md5,
                    "代码包md5比对有误");
        }
        check_lua_update(nullptr, true);
        return true;
    });
}

void LauncherPatch::check_lua_update(std::function<void()> cb, bool not_check_game) {
    if (!params_) params_ = ReadParams();
    if (params_) {
        struct Candidate {
            const char* key;
            std::string ver;
            int64_t size;
        };
        std::vector<Candidate> candidates{{PreferenceKeys::fwk, params_->qel_ver, params_->qel_size}};
        if (!not_check_game)
            candidates.push_back({PreferenceKeys::game, params_->game_ver, params_->game_size});
        bool fix = Launcher_param::is_fix_app;
        for (const Candidate& c : candidates) {
            if (!fix && Preferences::GetString(c.key) == c.ver) continue;
            if (!fix && Preferences::GetString(PreferenceKeys::isUnzip(c.ver)) == c.ver) {
                Log::Info(std::string("已经解压本地") + c.key + "代码包哦，所以直接跳过下载了");
                continue;
            }
            Log::Info("需要下载？" + c.ver);
            std::string name = c.ver + ".zip";
            std::string path = LauncherTool::dst_lua_zip + "/" + name;
            std::error_code ec;
            if (fs::is_regular_file(path, ec)) {
                // Already staged: unpacked with the others, and recorded then when it is whole.
                LauncherPatchStaging staging(LauncherTool::dst_lua_zip);
                auto staged = staging.Find(name);
                auto bytes = fs::file_size(path, ec);
                if (staged && staged->verified) continue;
                if (!ec && static_cast<int64_t>(bytes) == c.size) {
                    staging.Stage(name, c.key, c.ver);
                    staging.SetVerified(name);
                    continue;
                }
                fs::remove(path, ec);
                staging.Remove(name);
            }
            Archive(params_->oss_path + "/pkg/" + Enc(name), name, c.size, "", c.key, c.ver,
                    "代码包大小有误");
        }
    }
    if (cb) cb();
}
