// LauncherLocalRes: the per-pass state, the entry, the chain of the five steps, and what the
// steps share (reading packaged files, starting a step on the launcher).
#include "launcher/LauncherLocalRes.h"

#include <filesystem>
#include <memory>

#include "engine/AtomicFile.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/WebRequest.h"
#include "launcher/CompleteOnStop.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherDownLoad.h"
#include "launcher/LauncherRoutine.h"
#include "launcher/Launcher_param.h"
#include "launcher/PreferenceKeys.h"

using namespace VornEngine;

namespace {

const char* const kWho = "LauncherLocalRes";

std::string Online(const char* key) {
    const JsonValue& data = Launcher_param::onlineParamDic;
    const JsonValue* v = data.isObject() ? data.Find(key) : nullptr;
    return v ? v->ToText() : "";
}

template <class Make>
AsyncResultPtr<LauncherLocalRes::StepEnd> Step(Make make) {
    return StartOnLauncher<LauncherLocalRes::StepEnd>(kWho, LauncherLocalRes::StepEnd::Stopped, make);
}

// A step's end as the phase's.
std::optional<LocalResResult> Ended(LauncherLocalRes::StepEnd end) {
    if (end == LauncherLocalRes::StepEnd::Quit) return LocalResResult::Quit;
    if (end == LauncherLocalRes::StepEnd::Stopped) return LocalResResult::Stopped;
    return std::nullopt;
}

}  // namespace

void LauncherLocalRes::ResetPass() {
    ab_page = cur_ab_page = ab_count = cur_ab_count = 0;
    action_param_list.clear();
    bundle_list = JsonValue();
    LauncherDownLoad::down_ex_list.clear();
}

void LauncherLocalRes::EndPhase() {
    if (auto cb = std::exchange(finish_cb, nullptr)) cb();
}

AsyncResultPtr<LocalResResult> LauncherLocalRes::Run() {
    ResetPass();
    launcher = Launcher::Current();
    return StartOnLauncher<LocalResResult>(kWho, LocalResResult::Stopped,
                                           [](AsyncResultPtr<LocalResResult> r) { return Chain(r); });
}

void LauncherLocalRes::Check(std::function<void()> cb) {
    finish_cb = std::move(cb);
    Run()->OnResult([](LocalResResult r) {
        if (r == LocalResResult::Finished) EndPhase();
    });
}

void LauncherLocalRes::check_local_ab() {
    StartOnLauncher<LocalResResult>(kWho, LocalResResult::Stopped, [](AsyncResultPtr<LocalResResult> r) {
        return Chain(r);
    })->OnResult([](LocalResResult r) {
        if (r == LocalResResult::Finished) EndPhase();
    });
}

Routine LauncherLocalRes::Chain(AsyncResultPtr<LocalResResult> result) {
    CompleteOnStop<LocalResResult> guard{result, LocalResResult::Stopped};
    auto pref = [](const char* key) { return Preferences::GetString(key, ""); };
    Log::Info("获取在线参数的AB版本号为:");
    Log::Info(Online("ver"));
    Log::Info("本地的AB版本号为:");
    Log::Info(pref(PreferenceKeys::local_ver));
    Log::Info("获取在线参数的代码版本号为:");
    Log::Info(Online("game_ver"));
    Log::Info("本地的代码版本号为:");
    Log::Info(pref(PreferenceKeys::local_game_ver));
    Log::Info("获取在线参数的配置版本号为:");
    Log::Info(Online("config_ver"));
    Log::Info("本地的配置版本号为:");
    Log::Info(pref(PreferenceKeys::local_config_ver));

    StepEnd end = co_await BundleStep();
    if (auto r = Ended(end)) co_return (void) result->Complete(*r);
    Log::Info("解压ab完成开始检查conf");
    StepEnd conf = co_await ConfStep();
    if (auto r = Ended(conf)) co_return (void) result->Complete(*r);
    Log::Info("检查conf完成");
    StepEnd src = co_await SrcStep();
    if (auto r = Ended(src)) co_return (void) result->Complete(*r);
    Log::Info("检查src完成");
    end = co_await LuaUnzipStep(0);
    if (auto r = Ended(end)) co_return (void) result->Complete(*r);
    // A step that skipped over an unusable list leaves its flag, so that a later start tries again.
    if (conf == StepEnd::Done) {
        Preferences::SetString(PreferenceKeys::is_check_conf, "1");
        Preferences::Save();
    }
    if (src == StepEnd::Done) {
        Preferences::SetString(PreferenceKeys::is_check_src, "1");
        Preferences::Save();
    }
    Log::Info("解压配置完成开始check_big_package");
    end = co_await BigPackageStep();
    if (auto r = Ended(end)) co_return (void) result->Complete(*r);
    result->Complete(LocalResResult::Finished);
}

AsyncResultPtr<std::optional<std::string>> LauncherLocalRes::ReadPackaged(std::string path) {
    auto out = AsyncResult<std::optional<std::string>>::Create();
    WebRequest::Ptr request = WebRequest::Get(WebRequest::FileUri(path));
    request->SendWebRequest()->OnCompleted([request, out, path] {
        if (request->succeeded()) {
            out->Complete(request->rawBody());
        } else {
            Log::Warning("packaged file cannot be read: " + path + ": " + request->error());
            out->Complete(std::nullopt);
        }
    });
    return out;
}

AsyncResultPtr<bool> LauncherLocalRes::CopyAttempt(std::string from, std::string to) {
    auto out = AsyncResult<bool>::Create();
    ReadPackaged(from)->OnResult([out, to](const std::optional<std::string>& bytes) {
        if (!bytes) return (void)out->Complete(false);
        try {
            AtomicFile file(to);
            file.Write(*bytes);
            file.Commit();
            out->Complete(true);
        } catch (const std::exception& e) {
            Log::Error("cannot write " + to + ": " + e.what());
            out->Complete(false);
        }
    });
    return out;
}

// ---- The steps on the launcher ---------------------------------------------------------------

AsyncResultPtr<LauncherLocalRes::StepEnd> LauncherLocalRes::BundleStep() {
    return Step([](AsyncResultPtr<StepEnd> o) { return Bundles(o); });
}
AsyncResultPtr<LauncherLocalRes::StepEnd> LauncherLocalRes::PagesStep() {
    return Step([](AsyncResultPtr<StepEnd> o) { return Pages(o); });
}
AsyncResultPtr<LauncherLocalRes::StepEnd> LauncherLocalRes::ConfStep() {
    return Step([](AsyncResultPtr<StepEnd> o) { return Conf(o); });
}
AsyncResultPtr<LauncherLocalRes::StepEnd> LauncherLocalRes::SrcStep() {
    return Step([](AsyncResultPtr<StepEnd> o) { return Src(o); });
}
AsyncResultPtr<LauncherLocalRes::StepEnd> LauncherLocalRes::LuaUnzipStep(int count) {
    return Step([count](AsyncResultPtr<StepEnd> o) { return LuaUnzip(count, o); });
}
AsyncResultPtr<LauncherLocalRes::StepEnd> LauncherLocalRes::BigPackageStep() {
    return Step([](AsyncResultPtr<StepEnd> o) { return BigPackage(o); });
}
AsyncResultPtr<LauncherLocalRes::StepEnd> LauncherLocalRes::PackageSizeStep() {
    return Step([](AsyncResultPtr<StepEnd> o) { return PackageSize(o); });
}
AsyncResultPtr<LauncherLocalRes::StepEnd> LauncherLocalRes::DownPackStep() {
    return Step([](AsyncResultPtr<StepEnd> o) { return DownPack(o); });
}
AsyncResultPtr<LauncherLocalRes::StepEnd> LauncherLocalRes::UnpackStep() {
    return Step([](AsyncResultPtr<StepEnd> o) { return Unpack(o); });
}
AsyncResultPtr<LauncherLocalRes::StepEnd> LauncherLocalRes::FinishStep() {
    return Step([](AsyncResultPtr<StepEnd> o) { return Finish(o); });
}
AsyncResultPtr<LauncherLocalRes::StepEnd> LauncherLocalRes::DeletePackStep() {
    return Step([](AsyncResultPtr<StepEnd> o) { return DeletePack(o); });
}

// ---- The callback forms ----------------------------------------------------------------------

namespace {

void GoOn(const AsyncResultPtr<LauncherLocalRes::StepEnd>& step, std::function<void()> cb) {
    step->OnResult([cb = std::move(cb)](LauncherLocalRes::StepEnd end) {
        bool goesOn = end == LauncherLocalRes::StepEnd::Done || end == LauncherLocalRes::StepEnd::Skipped;
        if (goesOn && cb) cb();
    });
}

}  // namespace

void LauncherLocalRes::UnZip_ab(std::function<void()> cb) {
    GoOn(BundleStep(), std::move(cb));
}
void LauncherLocalRes::UnZip_ab_sub(std::function<void()> cb) {
    GoOn(PagesStep(), std::move(cb));
}
void LauncherLocalRes::Check_conf(std::function<void()> cb) {
    GoOn(ConfStep(), std::move(cb));
}
void LauncherLocalRes::Check_src(std::function<void()> cb) {
    GoOn(SrcStep(), std::move(cb));
}
void LauncherLocalRes::UnZip(int count, std::function<void()> cb) {
    GoOn(LuaUnzipStep(count), std::move(cb));
}
void LauncherLocalRes::check_big_package() {
    GoOn(BigPackageStep(), [] { EndPhase(); });
}
void LauncherLocalRes::GetPackageSize() {
    GoOn(PackageSizeStep(), [] { down_pack(); });
}
void LauncherLocalRes::down_pack() {
    GoOn(DownPackStep(), [] { UnpackPackage(); });
}
void LauncherLocalRes::UnpackPackage() {
    GoOn(UnpackStep(), [] { EndPhase(); });
}
void LauncherLocalRes::UnpackPackageFinish() {
    GoOn(FinishStep(), [] { EndPhase(); });
}
void LauncherLocalRes::delete_pack() {
    DeletePackStep();
}
