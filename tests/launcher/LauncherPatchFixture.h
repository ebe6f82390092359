#pragma once
// A launcher scene with a file server laid out as the update server, for the patcher's tests:
// the online parameters, the lists and files served, a pass driven with its dialogs answered,
// and the log kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Digest.h"
#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SceneObject.h"
#include "engine/UtcClock.h"
#include "engine/WorkerThreads.h"
#include "launcher/Launcher.h"
#include "tests/testkit/PhaseLauncher.h"
#include "launcher/LauncherPatch.h"
#include "launcher/LauncherPatchRecord.h"
#include "launcher/LauncherTool.h"
#include "launcher/LauncherUI.h"
#include "launcher/Launcher_param.h"
#include "tests/launcher/ZipTestArchive.h"
#include "tests/testkit/HttpTestServer.h"
#include "tests/testkit/TempFolder.h"
#include "tests/testkit/LogCapture.h"

namespace VornTest {

inline std::string Md5Of(const std::string& bytes) {
    return VornEngine::Digest::ToHex(VornEngine::Digest::Md5(bytes));
}

inline std::string ZipOf(const std::vector<ZipTestEntry>& entries) {
    std::vector<uint8_t> bytes = LibZip(entries);
    return std::string(bytes.begin(), bytes.end());
}

class LauncherPatchFixture : public ::testing::Test {
protected:
    struct Shown {
        std::string title, content;
    };

    void SetUp() override {
        VornEngine::Engine::Reset();
        VornEngine::Log::SetEcho(false);
        logId = VornTest::CaptureLog(logs);
        VornEngine::Application::SetWritableDataPath(data.str());
        VornEngine::Preferences::DeleteAll();
        VornEngine::Preferences::Save();
        StartLauncher();
        Launcher_param::is_fix_app = false;
        Launcher_param::res_list.reset();
        Launcher_param::onlineParamDic_urls = VornEngine::JsonValue();
        LauncherTool::localParam = VornEngine::JsonValue::MakeObject();
        // Current whole packages unless a test says otherwise.
        VornEngine::Preferences::SetString("fwk", "q1");
        VornEngine::Preferences::SetString("game", "g1");
        std::filesystem::create_directories(LauncherTool::dst_lua);
        SetData("{}");
    }
    void TearDown() override {
        VornEngine::HttpClient::AbortAll();
        VornEngine::WorkerThreads::JoinAll();
        VornEngine::Engine::Reset();
        VornEngine::Log::Unsubscribe(logId);
        LauncherPatchRecord::DropPending();
    }

    void StartLauncher() {
        VornEngine::SceneObject* o = VornEngine::SceneObject::Create("launcher");
        ui = LauncherUI::CreateLayout(o);
        launcher = o->AddComponent<VornTest::PhaseLauncher>();
        launcher->launcherUI = ui;
        VornEngine::Engine::Get().Step(0);
        LauncherTool::Init();
    }

    // The "data" object: the defaults with `extra` (a JSON object's text) laid over them.
    void SetData(const std::string& extra) {
        VornEngine::JsonValue d = *VornEngine::Json::Parse(
            R"({"ver":"v1_0","config_ver":"c1","game_ver":"g1","qel_ver":"q1","qel_size":0,"game_size":0})");
        d.Set("oss_path", server.Url("oss"));
        std::optional<VornEngine::JsonValue> over = VornEngine::Json::Parse(extra);
        ASSERT_TRUE(over) << extra;
        for (const auto& [k, v] : over->members()) d.Set(k, v);
        Launcher_param::onlineParamDic = d;
    }

    void Serve(const std::string& path, const std::string& content) { WriteFile(served / path, content); }
    static std::string ListOf(const std::vector<std::pair<std::string, std::string>>& files) {
        VornEngine::JsonValue list = VornEngine::JsonValue::MakeObject();
        for (const auto& [name, content] : files) {
            VornEngine::JsonValue e = VornEngine::JsonValue::MakeObject();
            e.Set("md5", Md5Of(content));
            e.Set("size", static_cast<int64_t>(content.size()));
            list.Set(name, e);
        }
        return VornEngine::Json::Write(list);
    }
    // The bundle list of "v1_0" and its bundles.
    void ServeBundles(const std::vector<std::pair<std::string, std::string>>& bundles) {
        Serve("oss/ver/android/ver_v1_0/res_list.json", R"({"res_list":)" + ListOf(bundles) + "}");
        for (const auto& [name, content] : bundles) Serve("oss/ver/android/ver_v1_0/ab/" + name, content);
    }
    // A package list under `folder` ("hotzip/c1", "difhot/pkg/g2"), its archives under `sub`.
    void ServePackages(const std::string& folder,
                       const std::vector<std::pair<std::string, std::string>>& packages,
                       const std::string& sub = "") {
        Serve("oss/" + folder + "/res_list.json", ListOf(packages));
        for (const auto& [name, content] : packages)
            Serve("oss/" + folder + "/" + sub + name + ".zip", content);
    }

    // Runs one pass, answering each dialog with OK (through `onDialog` first, when set), until
    // it completes or `maxDialogs` have been answered.
    VornEngine::AsyncResultPtr<PatchResult> Drive(int maxDialogs = 6) {
        auto result = LauncherPatch::Run();
        Answer(result, maxDialogs);
        return result;
    }
    void Answer(const VornEngine::AsyncResultPtr<PatchResult>& result, int maxDialogs) {
        for (int answered = 0;;) {
            bool settled = StepUntil([&] { return result->isDone() || ui->isShowDialog(); }, 20, 0.1f);
            if (!settled || result->isDone()) return;
            dialogs.push_back({ui->dialogTitleText->text, ui->dialogContentText->text});
            if (onDialog) onDialog(dialogs.back());
            if (++answered > maxDialogs || stopAnswering) return;
            ui->onOKClicked();
            VornEngine::Engine::Get().Step(Launcher::delaySecond);
        }
    }
    int Logged(const std::string& line) const {
        int n = 0;
        for (const auto& l : logs) n += l == line;
        return n;
    }
    int Dialogs(const std::string& title) const {
        int n = 0;
        for (const auto& d : dialogs) n += d.title == title;
        return n;
    }
    std::string Pref(const std::string& key) { return VornEngine::Preferences::GetString(key); }

    VornEngine::VirtualUtcClock clock;
    TempFolder served, data;
    HttpTestServer server{served.str()};
    LauncherUI* ui = nullptr;
    Launcher* launcher = nullptr;
    std::vector<std::string> logs;
    std::vector<Shown> dialogs;
    std::function<void(const Shown&)> onDialog;
    bool stopAnswering = false;
    int logId = 0;
};

}  // namespace VornTest
