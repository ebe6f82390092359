#include "launcher/Launcher.h"

#include <initializer_list>

#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/MainThread.h"
#include "launcher/LauncherApk.h"
#include "launcher/LauncherDownLoad.h"
#include "launcher/LauncherTool.h"
#include "launcher/LauncherUI.h"
#include "launcher/Launcher_param.h"
#include "launcher/ZipHandle.h"

void MainThreadContext::Post(std::function<void()> work) const {
    VornEngine::MainThread::Post(std::move(work));
}

LauncherUI* Launcher::CurrentView() {
    Launcher* l = Current();
    return l ? l->launcherUI.get() : nullptr;
}

void Launcher::Start() {
    launcherApk = std::make_shared<LauncherApk>();
    mainThread = MainThreadContext{};
    current_ = this;
    LauncherTool::launcher = this;
    Launcher_param::launcher = this;
    LauncherDownLoad::launcher = this;
    ZipHandle::launcher = this;
}

void Launcher::update_package() {
    auto text = [](const char* key) {
        const VornEngine::JsonValue& data = Launcher_param::onlineParamDic;
        const VornEngine::JsonValue* v = data.isObject() ? data.Find(key) : nullptr;
        return v ? v->ToText() : std::string();
    };
    std::string type = text("apk_down_type");
    if (type == "0" && VornEngine::Application::platform() != VornEngine::PlatformKind::Ios) {
        if (!launcherApk) launcherApk = std::make_shared<LauncherApk>();
        StartRoutine(launcherApk->down_apk(this, text("oss_path"), text("apk_ver")));
        return;
    }
    VornEngine::Application::OpenURL(text("update_url"));
    LauncherTool::QuitApp();
}

void Launcher::Update() {
    LauncherDownLoad::Update();
}

void Launcher::OnDestroy() {
    // Plain pointers would dangle; the Handle of LauncherDownLoad clears itself. A newer launcher
    // that has already taken the fields keeps them.
    for (Launcher** field : {&LauncherTool::launcher, &Launcher_param::launcher, &ZipHandle::launcher})
        if (*field == this) *field = nullptr;
}
