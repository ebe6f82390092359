#include "launcher/Launcher.h"

#include "engine/MainThread.h"
#include "launcher/LauncherDownLoad.h"
#include "launcher/LauncherTool.h"
#include "launcher/Launcher_param.h"
#include "launcher/ZipHandle.h"

void MainThreadContext::Post(std::function<void()> work) const {
    VornEngine::MainThread::Post(std::move(work));
}

void Launcher::Start() {
    mainThread = MainThreadContext{};
    LauncherTool::launcher = this;
    Launcher_param::launcher = this;
    LauncherDownLoad::launcher = this;
    ZipHandle::launcher = this;
}

void Launcher::Update() {
    LauncherDownLoad::Update();
}
