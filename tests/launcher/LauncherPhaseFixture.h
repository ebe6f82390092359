#pragma once
// A launcher scene for the phase tests: the launcher and its view, a data folder and a package
// folder, the test file server, the log as a list, and a bounded run of frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AndroidBridge.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SceneObject.h"
#include "engine/ScriptedActivity.h"
#include "launcher/Launcher.h"
#include "tests/testkit/PhaseLauncher.h"
#include "launcher/LauncherDownLoad.h"
#include "launcher/LauncherTool.h"
#include "launcher/LauncherUI.h"
#include "launcher/Launcher_param.h"
#include "launcher/ZipHandle.h"
#include "tests/launcher/ZipTestArchive.h"
#include "tests/testkit/HttpTestServer.h"
#include "tests/testkit/TempFolder.h"
#include "tests/testkit/LogCapture.h"

namespace VornTest {

class LauncherPhaseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        VornEngine::Engine::Reset();
        VornEngine::Log::SetEcho(false);
        // A case of a table starts again from SetUp with the same folders: empty them.
        for (const TempFolder* f : {&data, &package, &served})
            for (const auto& entry : std::filesystem::directory_iterator(f->path()))
                std::filesystem::remove_all(entry.path());
        logs.clear();
        server.ResetCounts();
        server.ClearFaults();
        VornEngine::Application::SetPlatform(VornEngine::PlatformKind::Desktop);
        VornEngine::Application::SetWritableDataPath(data.str());
        VornEngine::Application::SetPackagePath(package.str());
        VornEngine::Preferences::DeleteAll();
        VornTest::CaptureLog(logs);
        StartLauncher();
        LauncherTool::Init();
        LauncherTool::localParam = VornEngine::JsonValue::MakeObject();
        Launcher_param::onlineParamDic = VornEngine::JsonValue::MakeObject();
        LauncherDownLoad::down_ex_list.clear();
    }
    void TearDown() override {
        VornEngine::HttpClient::AbortAll();
        ZipHandle::JoinAll();
        LauncherDownLoad::down_ex_list.clear();
        VornEngine::Engine::Reset();
        VornEngine::Application::SetPlatform(VornEngine::PlatformKind::Desktop);
    }

    // A new launcher scene object (a repair-mode reload builds one again).
    void StartLauncher() {
        VornEngine::SceneObject* o = VornEngine::SceneObject::Create("launcher");
        ui = LauncherUI::CreateLayout(o);
        launcher = o->AddComponent<VornTest::PhaseLauncher>();
        launcher->launcherUI = ui;
        VornEngine::Engine::Get().Step(0);
    }

    // Frames of `dt` game seconds until `done` holds: false past `maxFrames` frames (and so that
    // much game time) or 20 s of real time. Workers and network answers take real time while
    // the frames run back to back, hence the many frames.
    static bool Run(const std::function<bool()>& done, int maxFrames = 200000, float dt = 0.02f) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int i = 0; !done(); ++i) {
            if (i >= maxFrames || std::chrono::steady_clock::now() > end) return false;
            VornEngine::Engine::Get().Step(dt);
        }
        return true;
    }

    bool DialogShown() const { return ui->dialogObj->activeSelf(); }
    std::string DialogTitle() const { return ui->dialogTitleText->text; }
    std::string DialogText() const { return ui->dialogContentText->text; }
    bool CancelOffered() const { return ui->cancel_btn->activeSelf(); }
    void PressOk() {
        ui->onOKClicked();
        VornEngine::Engine::Get().Step(Launcher::delaySecond);
    }
    void PressCancel() {
        ui->onCancelClicked();
        VornEngine::Engine::Get().Step(Launcher::delaySecond);
    }

    void Online(const std::string& key, const std::string& value) {
        Launcher_param::onlineParamDic.Set(key, value);
    }
    static std::string Pref(const std::string& key, const std::string& missing = "<missing>") {
        return VornEngine::Preferences::HasKey(key) ? VornEngine::Preferences::GetString(key) : missing;
    }
    std::shared_ptr<VornEngine::ScriptedActivity> Android() {
        VornEngine::Application::SetPlatform(VornEngine::PlatformKind::Android);
        auto activity = std::make_shared<VornEngine::ScriptedActivity>();
        VornEngine::AndroidBridge::SetCurrentActivity(activity);
        return activity;
    }

    bool Logged(const std::string& line) const {
        return std::find(logs.begin(), logs.end(), line) != logs.end();
    }
    // The lines of `wanted` that were logged, in the order they were logged.
    std::vector<std::string> LoggedOf(const std::vector<std::string>& wanted) const {
        std::vector<std::string> out;
        for (const std::string& l : logs)
            if (std::find(wanted.begin(), wanted.end(), l) != wanted.end()) out.push_back(l);
        return out;
    }

    static void WriteZip(const std::string& path, const std::vector<ZipTestEntry>& entries) {
        std::vector<uint8_t> bytes = LibZip(entries);
        WriteFile(path, std::string(bytes.begin(), bytes.end()));
    }

    TempFolder data, package, served;
    HttpTestServer server{served.str()};
    LauncherUI* ui = nullptr;
    Launcher* launcher = nullptr;
    std::vector<std::string> logs;
};

}  // namespace VornTest
