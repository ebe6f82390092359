#include "launcher/Launcher.h"

#include <initializer_list>

#include "engine/MainThread.h"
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
    mainThread = MainThreadContext{};
    current_ = this;
    LauncherTool::launcher = this;
    Launcher_param::launcher = this;
    LauncherDownLoad::launcher = this;
    ZipHandle::launcher = this;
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
