/*
 * Runs the launcher's start-up as one routine. Start or the registered func method reaches
 * init_all, which wires this launcher into the helper classes, clears the state of an earlier pass
 * and starts Chain. Chain awaits the package parameters, the online parameters, the OBB check, the
 * local resources and the patch in turn, and finishes in login. The phases share data through
 * static fields of classes such as Launcher_param and Param_config, so their order matters.
 */
#include "launcher/Launcher.h"

#include <initializer_list>
#include <optional>
#include <string>

#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "launcher/Language_config.h"
#include "launcher/LauncherApk.h"
#include "launcher/LauncherDialog.h"
#include "launcher/LauncherDownLoad.h"
#include "launcher/LauncherLocalRes.h"
#include "launcher/LauncherObb.h"
#include "launcher/LauncherPatch.h"
#include "launcher/LauncherTool.h"
#include "launcher/LauncherUI.h"
#include "launcher/Launcher_param.h"
#include "launcher/Param_config.h"
#include "launcher/PreferenceKeys.h"
#include "launcher/ZipHandle.h"

using VornEngine::AsyncResult;
using VornEngine::AsyncResultPtr;
using VornEngine::JsonValue;
using VornEngine::Log;
using VornEngine::Preferences;

namespace {

// Shown when the package's own parameter file cannot be read or is no JSON object.
const char* const kPackageDamaged = "安装包文件已损坏，请重试；仍不行请重新安装游戏。";

// Gives empty text both when the online parameters are no object and when the key is absent, so
// callers cannot tell a missing value from an empty one.
std::string DataText(const char* key) {
    const JsonValue& data = Launcher_param::onlineParamDic;
    const JsonValue* v = data.isObject() ? data.Find(key) : nullptr;
    return v ? v->ToText() : std::string();
}

}  // namespace

void MainThreadContext::Post(std::function<void()> work) const {
    VornEngine::MainThread::Post(std::move(work));
}

// Null when there is no current launcher or its view is gone, so callers have to check.
LauncherUI* Launcher::CurrentView() {
    Launcher* l = Current();
    return l ? l->launcherUI.get() : nullptr;
}

Launcher::Launcher() {
    // Registered by name, so a message can start the chain as Start does; its text is ignored.
    RegisterMethod("func", [this](const std::string& json) { func(json); });
}

void Launcher::Start() {
    init_all();
}

void Launcher::init_all() {
    if (chainStarted_) {
        Log::Warning("Launcher: the start-up chain of this launcher runs already; init_all ignored");
        return;
    }
    // Set before anything else runs, and not lowered when Chain ends: Start followed by a func
    // message gives one chain, not two.
    chainStarted_ = true;
    Wire();
    // Cleared before the routine starts, so no phase picks up values of an earlier pass.
    ResetPass();
    LauncherTool::Init();
    StartRoutine(Chain());
}

void Launcher::Wire() {
    launcherApk = std::make_shared<LauncherApk>();
    mainThread = MainThreadContext{};
    VornEngine::Application::SetSleepTimeout(VornEngine::ScreenSleep::Never);
    current_ = this;
    LauncherTool::launcher = this;
    Launcher_param::launcher = this;
    LauncherDownLoad::launcher = this;
    ZipHandle::launcher = this;
}

void Launcher::func(const std::string&) {
    init_all();
}

// These statics outlive a launcher, so a later one in the same process would otherwise begin with
// old versions, addresses and callbacks. A new static that belongs to one pass needs clearing here
// too.
void Launcher::ResetPass() {
    Param_config::Param_config_json = "{}";
    for (std::string* field :
         {&Param_config::Umeng_key, &Param_config::Umeng_channel, &Param_config::pack_ver,
          &Param_config::online_param, &Param_config::bugly_appid, &Param_config::ab_pack_ver,
          &Param_config::sdk, &Param_config::apk_ver, &Param_config::server_URL,
          &Param_config::big_package_ver})
        field->clear();
    LauncherTool::ab_pack_ver.reset();
    LauncherTool::onlineParamUrl.reset();
    LauncherTool::localParam = JsonValue();
    Launcher_param::res_packagelist.reset();
    Launcher_param::res_list.reset();
    Launcher_param::online_param = "{}";
    Launcher_param::server_list = "{}";
    Launcher_param::oss_path.reset();
    Launcher_param::next_fwk.clear();
    Launcher_param::next_config.clear();
    Launcher_param::next_game.clear();
    Launcher_param::pararm_config.clear();
    Launcher_param::ver.clear();
    Launcher_param::request_online_param_cb = nullptr;
    Launcher_param::onlineParamDic = JsonValue();
    Launcher_param::onlineParamDic_versions = JsonValue();
    Launcher_param::onlineParamDic_urls = JsonValue();
    LauncherObb::obb_state.reset();
    LauncherDownLoad::down_ex_list.clear();
    LauncherLocalRes::ResetPass();
    LauncherPatch::Forget();
}

VornEngine::Routine Launcher::Chain() {
    // The package parameter file, until it is a JSON object.
    for (;;) {
        // Turns the loader's callback into something to await; the lambda shares ownership, so the
        // result lives until it is completed.
        auto read = AsyncResult<bool>::Create();
        StartRoutine(LauncherTool::loadLocalData([read] { read->Complete(true); }));
        co_await read;
        // The awaited value is true whatever was read, so the text itself is tested. Valid JSON
        // that is not an object, such as an array, counts as damaged too.
        std::optional<JsonValue> parsed = VornEngine::Json::Parse(Param_config::Param_config_json);
        if (parsed && parsed->isObject()) break;
        LauncherUI* view = launcherUI.get();
        if (!view) {
            Log::Error("Launcher: no launcher view to report the damaged package parameter file");
            co_return;
        }
        auto ask =
            LauncherDialog::Ask(*view, Language_config::titleTextTip, kPackageDamaged, true, delaySecond);
        DialogAnswer answer = co_await ask;
        // Ok goes round the loop and reads the file again; every other answer ends the chain.
        // Cancel also needs the return below, or the routine would read again after asking to
        // quit.
        if (answer == DialogAnswer::Cancel) LauncherTool::QuitApp();
        if (answer != DialogAnswer::Ok) co_return;
    }

    auto online = AsyncResult<bool>::Create();
    Launcher_param::request_online_param([online] { online->Complete(true); });
    co_await online;

    if (!DiscardCheck()) co_return;

    // Handed over before Check is called. The chain goes on after this phase without looking at an
    // outcome, unlike the two phases that follow.
    LauncherObb::mainThread = mainThread;
    LauncherObb::launcherUI = launcherUI;
    auto obb = LauncherObb::Check();
    co_await obb;

    auto local = LauncherLocalRes::Run();
    LocalResResult installed = co_await local;
    if (installed != LocalResResult::Finished) co_return;

    auto patch = LauncherPatch::Run();
    PatchResult patched = co_await patch;
    if (patched != PatchResult::Passed) co_return;

    login();
}

bool Launcher::DiscardCheck() {
    const JsonValue& data = Launcher_param::onlineParamDic;
    std::string apkVer = DataText("apk_ver");
    const JsonValue* discard = data.isObject() ? data.Find("is_discard") : nullptr;
    // A missing flag, or one that is not an integer, counts as 0: not discarded.
    int32_t isDiscard = discard ? discard->ToInteger<int32_t>().value_or(0) : 0;
    // Without cs_log the log setting stays as it is; 1 turns logging on and any other value turns
    // it off. This comes before the two lines below, so it governs them too.
    if (const JsonValue* csLog = data.isObject() ? data.Find("cs_log") : nullptr)
        Log::SetEnabled(csLog->ToInteger<int64_t>() == std::optional<int64_t>(1));
    Log::Info("包体参数中的在线参数文件名：" + Param_config::online_param);
    Log::Info("请求在线参数地址为:" + LauncherTool::onlineParamUrl.value_or(""));
    // With is_discard 1, a package at 1.1 stops when the online apk_ver is 1.2 and goes on when
    // both are 1.2. The versions are compared as text, so 1.2 and 1.20 differ.
    if (isDiscard != 1 || apkVer == Param_config::apk_ver) return true;
    if (LauncherUI* view = launcherUI.get()) {
        // The dialog may outlast this launcher, so the callback compares the pointer with the
        // current launcher before using it.
        Launcher* self = this;
        view->showDialog(
            Language_config::titleTextUpdatePackage, Language_config::contentTextDiscardPackage,
            [self] {
                if (Launcher::Current() == self) self->update_package();
            },
            [] { LauncherTool::QuitApp(); }, 0);
    } else {
        Log::Error("Launcher: the package is discarded and there is no launcher view to say so");
    }
    return false;
}

void Launcher::login() {
    // Written only after the patch phase has passed, so a chain that stops earlier does not reach
    // these writes. A version missing online is stored as empty text.
    Preferences::SetString(PreferenceKeys::local_ver, DataText("ver"));
    Preferences::SetString(PreferenceKeys::local_game_ver, DataText("game_ver"));
    Preferences::SetString(PreferenceKeys::local_config_ver, DataText("config_ver"));
    Preferences::SetString(PreferenceKeys::local_qel_ver, DataText("qel_ver"));
    // A list obtained in this pass replaces the stored one; otherwise the stored one is loaded, so
    // res_list holds a value either way.
    if (Launcher_param::res_list)
        Preferences::SetString(PreferenceKeys::Launcher_param_res_list, *Launcher_param::res_list);
    else
        Launcher_param::res_list = Preferences::GetString(PreferenceKeys::Launcher_param_res_list, "");
    Preferences::Save();
    // A repair run does not enter the main scene but ends with a restart dialog.
    if (!Launcher_param::is_fix_app) {
        VornEngine::SceneManager::LoadSceneAsync("main");
        return;
    }
    if (LauncherUI* view = launcherUI.get())
        view->showDialog(
            Language_config::titleTextTip, Language_config::contentTextRestart,
            [] { LauncherTool::QuitApp(); }, nullptr, delaySecond);
    else
        Log::Error("Launcher: repair done; no launcher view for the restart dialog");
}

void Launcher::update_package() {
    auto text = [](const char* key) {
        const VornEngine::JsonValue& data = Launcher_param::onlineParamDic;
        const VornEngine::JsonValue* v = data.isObject() ? data.Find(key) : nullptr;
        return v ? v->ToText() : std::string();
    };
    std::string type = text("apk_down_type");
    // Only type 0 outside iOS downloads the package in the app. A missing type reads as empty text
    // and opens the update page, as iOS does whatever the type.
    if (type == "0" && VornEngine::Application::platform() != VornEngine::PlatformKind::Ios) {
        if (!launcherApk) launcherApk = std::make_shared<LauncherApk>();
        StartRoutine(launcherApk->down_apk(this, text("oss_path"), text("apk_ver")));
        return;
    }
    VornEngine::Application::OpenURL(text("update_url"));
    LauncherTool::QuitApp();
}

void Launcher::Update() {
    // Lends the static download code this component's frame tick.
    LauncherDownLoad::Update();
}

void Launcher::OnDestroy() {
    // Plain pointers would dangle; the Handle of LauncherDownLoad clears itself. A newer launcher
    // that has already taken the fields keeps them.
    for (Launcher** field : {&LauncherTool::launcher, &Launcher_param::launcher, &ZipHandle::launcher})
        if (*field == this) *field = nullptr;
}
