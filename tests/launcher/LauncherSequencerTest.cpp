// label: integration
// The launcher's start-up chain in a launcher scene against the test file server: the package
// parameter file, the online answer, the discard check, the phases in order and the hand-over.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/NativeMessages.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "launcher/Language_config.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherObb.h"
#include "launcher/LauncherUI.h"
#include "launcher/Launcher_param.h"
#include "launcher/ZipHandle.h"
#include "launcher/fix_src.h"
#include "tests/launcher/ZipTestArchive.h"
#include "tests/testkit/HttpTestServer.h"
#include "tests/testkit/StepUntil.h"
#include "tests/testkit/TempFolder.h"
#include "tests/testkit/LogCapture.h"

namespace {

using namespace VornEngine;
using VornTest::StepUntil;
using VornTest::WriteFile;

// The archive bytes as a string, because WriteFile takes text and the repair test also needs the
// exact size for the online answer.
std::string ZipOf(const std::vector<VornTest::ZipTestEntry>& entries) {
    std::vector<uint8_t> bytes = VornTest::LibZip(entries);
    return std::string(bytes.begin(), bytes.end());
}

// The answer of an ordinary start. "apk_ver" equals the one SetUp writes to Param_config.json, and
// "qel_ver" and "game_ver" equal the versions it stores as installed, so nothing stops the chain
// and no code package is due. "OSS" is only a placeholder: SetAnswer puts the test server's
// address over it.
const char* const kData =
    R"({"apk_ver":"1.0","is_discard":0,"oss_path":"OSS","ver":"v1","game_ver":"g1","config_ver":"c1",
        "qel_ver":"q1","big_package_ver":"0","qel_size":0,"game_size":0,"obb_ver":"1"})";

// Each test sets the online answer, loads scene "launcher" and runs frames with Settle. The chain
// reads Param_config.json, posts to /online, fetches the lists under oss/ and ends in a dialog, in
// scene "main" or in quitting. The tests then look at the view, the preferences, the log lines and
// the server's request counts.
class LauncherSequencerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(getenv("SEQ_ECHO") != nullptr);
        // The cs_log cases can leave logging off, and a silent log would leave nothing to count in
        // the next case.
        Log::SetEnabled(true);
        // A case of a table starts again from SetUp.
        mainLoads = 0;
        logs.clear();
        // The server is a member and lives through all cases of a table, so its counts have to
        // start from zero here.
        server.ResetCounts();
        logId =
            VornTest::CaptureLog(logs);
        Application::SetPlatform(PlatformKind::Desktop);
        Application::SetWritableDataPath(data.str());
        Application::SetPackagePath(package.str());
        Preferences::DeleteAll();
        // The code packages of this version are installed: the patcher fetches lists only.
        Preferences::SetString("fwk", "q1");
        // Must match "game_ver" in kData. With another value the chain would have a game package
        // to fetch, which the served folder lacks by default.
        Preferences::SetString("game", "g1");
        Preferences::Save();
        Launcher_param::is_fix_app = false;
        WriteFile(package / "Param_config.json", R"({"server_URL":")" + server.Url("online") +
                                                     R"(","online_param":"demo","apk_ver":"1.0"})");
        // The folder name follows from "ver" in the answer: "v1" gives ver_v1. Both lists are
        // empty, so the phase finds no resource to download.
        WriteFile(served / "oss/ver/android/ver_v1/res_list.json", R"({"res_list":{},"updata_res_list":{}})");
        WriteFile(served / "oss/hotzip/c1/res_list.json", "{}");
        // For the hand-over test, whose "config_ver" is the number 7 instead of "c1".
        WriteFile(served / "oss/hotzip/7/res_list.json", "{}");
        SetAnswer("{}");
        // The handler reads `answer` when the request arrives, not now. A test may therefore call
        // SetAnswer after SetUp, and again between two passes of the chain.
        server.Route("POST", "/online", [this](const VornServe::FileServer::Request&) {
            VornServe::FileServer::Reply r;
            r.body = answer;
            r.contentType = "application/json";
            return r;
        });
        // Registered again after every Engine::Reset. The builder runs on each load of the scene,
        // so a second load, as in repair mode, points `ui` and `launcher` at the new objects.
        SceneManager::RegisterScene("launcher", [this] { BuildLauncherScene(); });
        SceneManager::RegisterScene("main", [this] {
            SceneObject::Create("Main");
            ++mainLoads;
        });
    }
    // Requests are aborted and unpacking threads joined before the engine is reset, so that
    // neither is still at work on a scene being taken down. Table tests call this before SetUp in
    // each case, since gtest has already run SetUp once. That keeps the log subscriptions paired.
    void TearDown() override {
        HttpClient::AbortAll();
        ZipHandle::JoinAll();
        Log::Unsubscribe(logId);
        Log::SetEnabled(true);
        Engine::Reset();
        Launcher_param::is_fix_app = false;
    }

    // The online answer: the defaults of kData with `extra` laid over its "data".
    void SetAnswer(const std::string& extra) {
        // Dereferenced without a check because kData is a fixed, valid text. `extra` comes from
        // the test and is checked below.
        JsonValue d = *Json::Parse(kData);
        d.Set("oss_path", server.Url("oss"));
        std::optional<JsonValue> over = Json::Parse(extra);
        ASSERT_TRUE(over && over->isObject()) << extra;
        // A key in `extra` replaces the default and the others stay: {"is_discard":1} changes that
        // one value and keeps "apk_ver" at "1.0".
        for (const auto& [k, v] : over->members()) d.Set(k, v);
        JsonValue a = JsonValue::MakeObject();
        a.Set("data", d);
        answer = Json::Write(a);
    }

    // The view is linked to the launcher inside the builder, before the frame in which the
    // launcher starts its chain and needs it.
    void BuildLauncherScene() {
        SceneObject* o = SceneObject::Create("Launcher");
        ui = LauncherUI::CreateLayout(o);
        launcher = o->AddComponent<Launcher>();
        launcher->launcherUI = ui;
    }
    // Loads the scene and runs one frame without game time, which gets the chain going but lets no
    // delay run out.
    void StartLauncher() {
        Engine::Get().LoadFirstScene("launcher");
        Engine::Get().Step(0);
    }

    // Frames until a dialog is up, scene "main" was loaded, or the application quits.
    bool Settle() {
        // `ui` is tested first because its handle reads null once the launcher scene has gone. Any
        // of the three ends stops the wait, so the caller still has to check which one came.
        return StepUntil(
            [&] { return (ui && ui->isShowDialog()) || mainLoads > 0 || Application::isQuitting(); }, 20,
            0.1f);
    }
    // Reads through the view, so it may be called only while the launcher scene is loaded.
    std::string Title() const { return ui->dialogTitleText->text; }
    std::string Content() const { return ui->dialogContentText->text; }
    // Counts whole lines that are equal, not lines that contain the text. Each comparison adds 0
    // or 1.
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : logs) n += l == line;
        return n;
    }

    // `served` has to stand before `server`: members are initialised in the order of declaration,
    // and the server takes the folder's path. In destruction the server goes first and the folder
    // after it.
    VornTest::TempFolder data, package, served;
    VornTest::HttpTestServer server{served.str()};
    std::string answer;
    // The launcher scene's objects go when "main" is loaded: handles read null then.
    Handle<LauncherUI> ui;
    Handle<Launcher> launcher;
    int mainLoads = 0;
    std::vector<std::string> logs;
    int logId = 0;
};

// The package is stopped when "is_discard" is 1, as number or text, and the answer's "apk_ver"
// differs from the package's "1.0". So 1 with "1.1" stops, while 1 with "1.0" and 2 with "0.9" go
// on. Each `fault` names the wrong behaviour a failing case would show.
TEST_F(LauncherSequencerTest, TheDiscardCheckStopsOnlyADiscardedPackageOfAnotherVersion) {
    struct Case {
        const char* data;
        bool discarded;
        const char* fault;
    } cases[] = {
        {R"({"is_discard":1,"apk_ver":"1.1"})", true, "a discarded package goes on"},
        {R"({"is_discard":"1","apk_ver":"1.1"})", true, "\"is_discard\" as text is not read"},
        {R"({"is_discard":1,"apk_ver":"1.0"})", false, "the same version counts as discarded"},
        {R"({"is_discard":0,"apk_ver":"1.1"})", false, "\"is_discard\" 0 stops the chain"},
        {R"({"is_discard":2,"apk_ver":"0.9"})", false, "a value other than 1 stops the chain"},
        // The comparison is of the texts: "1.00" is another version than "1.0".
        {R"({"is_discard":1,"apk_ver":"1.00"})", true, "versions compared as numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        TearDown();
        SetUp();
        SetAnswer(c.data);
        StartLauncher();
        ASSERT_TRUE(Settle());
        if (c.discarded) {
            ASSERT_TRUE(ui->isShowDialog());
            EXPECT_EQ(Title(), Language_config::titleTextUpdatePackage);
            EXPECT_EQ(Content(), Language_config::contentTextDiscardPackage);
            // Earlier cases of the table set this state to "no_obb". It must be empty again here,
            // which also shows that a new run does not inherit it.
            EXPECT_FALSE(LauncherObb::obb_state) << "the installation phases ran";
            // Cancel quits; the click delay of this dialog is 0.
            ui->onCancelClicked();
            Engine::Get().Step(0);
            EXPECT_TRUE(Application::isQuitting());
            EXPECT_EQ(mainLoads, 0);
        } else {
            EXPECT_FALSE(ui) << "the launcher scene stayed";
            EXPECT_EQ(mainLoads, 1);
            // An empty state becomes "" and fails the comparison instead of throwing.
            EXPECT_EQ(LauncherObb::obb_state.value_or(""), "no_obb");
        }
    }
}

// OK takes the update route instead of quitting only: the answer's "update_url" is opened, and the
// application quits as well.
TEST_F(LauncherSequencerTest, TheDiscardDialogsOkStartsThePackageUpdate) {
    SetAnswer(
        R"({"is_discard":1,"apk_ver":"2.0","apk_down_type":"1","update_url":"https://example.org/get"})");
    StartLauncher();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Title(), Language_config::titleTextUpdatePackage);
    ui->onOKClicked();
    Engine::Get().Step(0);
    // A fatal check, because back() on an empty list is undefined.
    ASSERT_FALSE(Application::openedUrls().empty());
    EXPECT_EQ(Application::openedUrls().back(), "https://example.org/get");
    EXPECT_TRUE(Application::isQuitting());
}

// The value "1" or 1 turns logging on; 0, "0" and "yes" turn it off. Without the key the former
// state stays, which is why {} is tried from both states.
TEST_F(LauncherSequencerTest, CsLogSwitchesTheEnginesLoggingOnlyWhenGiven) {
    struct Case {
        const char* data;
        bool before, after;
    } cases[] = {
        {R"({"cs_log":0})", true, false},
        {R"({"cs_log":"0"})", true, false},
        {R"({"cs_log":1})", false, true},
        {R"({"cs_log":"1"})", false, true},
        {R"({"cs_log":"yes"})", true, false},
        {R"({})", true, true},
        {R"({})", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.data) + (c.before ? " from on" : " from off"));
        TearDown();
        SetUp();
        SetAnswer(c.data);
        // Has to come after SetUp, which turns logging on.
        Log::SetEnabled(c.before);
        StartLauncher();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Log::enabled(), c.after);
        EXPECT_EQ(mainLoads, 1);
    }
}

TEST_F(LauncherSequencerTest, TheHandOverStoresTheVersionsOfThisRunAndLoadsMain) {
    // Older versions of an earlier run. They are written after SetUp, which clears all
    // preferences, and must be overwritten by the hand-over.
    Preferences::SetString("local_ver", "v0");
    Preferences::SetString("local_game_ver", "g0");
    Preferences::Save();
    SetAnswer(R"({"ver":"v1","game_ver":"g1","config_ver":7,"qel_ver":"q1"})");
    StartLauncher();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(mainLoads, 1);
    // Nothing was downloaded, and still the versions are this run's.
    EXPECT_EQ(Preferences::GetString("local_ver"), "v1");
    EXPECT_EQ(Preferences::GetString("local_game_ver"), "g1");
    // The answer gave the number 7; it is stored as text and also named the list's folder,
    // hotzip/7.
    EXPECT_EQ(Preferences::GetString("local_config_ver"), "7");
    EXPECT_EQ(Preferences::GetString("local_qel_ver"), "q1");
    // The list is kept exactly as the server sent it.
    EXPECT_EQ(Preferences::GetString("Launcher_param.res_list"), R"({"res_list":{},"updata_res_list":{}})");
    // The scene that was loaded is "main": the launcher is gone.
    EXPECT_EQ(SceneObject::Find("Launcher"), nullptr);
    EXPECT_NE(SceneObject::Find("Main"), nullptr);
    EXPECT_EQ(Count("包体参数中的在线参数文件名：demo"), 1);
}

TEST_F(LauncherSequencerTest, InitAllRunsTheChainOncePerLauncher) {
    StartLauncher();
    // The native side calls func by name while the chain runs.
    NativeMessages::Send("Launcher", "func", "{}");
    // Called directly, before further frames, so the first chain is still under way. With the
    // native message above, that makes two extra starts, hence two log lines below.
    launcher->init_all();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(mainLoads, 1);
    // A second chain would have posted a second request.
    EXPECT_EQ(server.RequestCount("/online"), 1);
    EXPECT_EQ(Count("Launcher: the start-up chain of this launcher runs already; init_all ignored"), 2);
}

// The cases are a missing file, text that is not JSON, and two valid JSON values that are not
// objects. All must end in the same dialog.
TEST_F(LauncherSequencerTest, ADamagedParameterFileAsksAgainInsteadOfGoingOn) {
    for (const char* content : {"", "not json", "[1,2]", "\"text\""}) {
        SCOPED_TRACE(content);
        TearDown();
        SetUp();
        // Kept to mend the file later: it holds the test server's address.
        std::string good = VornTest::ReadFile(package / "Param_config.json");
        // The empty text stands for a file that is not there at all.
        if (*content)
            WriteFile(package / "Param_config.json", content);
        else
            std::filesystem::remove(package / "Param_config.json");
        StartLauncher();
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(ui->isShowDialog());
        EXPECT_EQ(Title(), Language_config::titleTextTip);
        EXPECT_NE(Content().find("安装包文件已损坏"), std::string::npos) << Content();
        EXPECT_TRUE(ui->cancel_btn->activeSelf());
        // The request's address comes from the damaged file, so nothing can have been sent.
        EXPECT_EQ(server.RequestCount("/online"), 0);
        // Mended, OK reads it again and the chain goes on.
        WriteFile(package / "Param_config.json", good);
        // The file is mended before the press, because the new attempt reads it when the click
        // delay has run out.
        ui->onOKClicked();
        Engine::Get().Step(Launcher::delaySecond);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(mainLoads, 1);
    }
    // Cancel quits.
    TearDown();
    SetUp();
    WriteFile(package / "Param_config.json", "{");
    StartLauncher();
    ASSERT_TRUE(Settle());
    ui->onCancelClicked();
    EXPECT_TRUE(StepUntil([] { return Application::isQuitting(); }, 5, Launcher::delaySecond));
    EXPECT_EQ(server.RequestCount("/online"), 0);
}

// The first pass ends in "main" as usual. Then fix() turns on repair mode and brings the launcher
// scene back, and the second pass must fetch everything again and stop at the restart dialog.
TEST_F(LauncherSequencerTest, RepairModeRunsTheChainAgainAndEndsInTheRestartDialog) {
    StartLauncher();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(mainLoads, 1);
    // What the first pass left must not reach the second.
    Launcher_param::res_list = "left over";
    // With the key gone, the "v1" checked at the end can only come from the second pass.
    Preferences::DeleteKey("local_ver");
    // Repair mode fetches both whole code packages again.
    std::string fwk = ZipOf({{"fwk/zvfwk.lua", "-- fwk"}});
    std::string gameCode = ZipOf({{"game/main.lua", "-- game"}});
    // Packages are named by the versions in the answer, "q1" and "g1".
    WriteFile(served / "oss/pkg/q1.zip", fwk);
    WriteFile(served / "oss/pkg/g1.zip", gameCode);
    // The true sizes replace the zeros of kData, so the announced download matches the files
    // served.
    SetAnswer(R"({"qel_size":)" + std::to_string(fwk.size()) + R"(,"game_size":)" +
              std::to_string(gameCode.size()) + "}");
    SceneObject* game = SceneObject::Create("Game");
    game->AddComponent<fix_src>()->fix();
    EXPECT_TRUE(Launcher_param::is_fix_app);
    // The size of the download is asked for first.
    for (int asked = 0; asked < 3; ++asked) {
        // Settle would return at once here, as mainLoads is already 1 from the first pass. The
        // wait is for the new launcher's dialog instead. Dialogs with another title are confirmed,
        // and the tip title ends the loop.
        ASSERT_TRUE(StepUntil([&] { return ui && Launcher::Current() && ui->isShowDialog(); }, 20, 0.1f));
        if (Title() == Language_config::titleTextTip) break;
        ui->onOKClicked();
        Engine::Get().Step(Launcher::delaySecond);
    }
    EXPECT_EQ(Title(), Language_config::titleTextTip);
    EXPECT_EQ(Content(), Language_config::contentTextRestart);
    EXPECT_FALSE(ui->cancel_btn->activeSelf());
    // Still the one load of the first pass.
    EXPECT_EQ(mainLoads, 1) << "repair mode loaded main";
    EXPECT_EQ(Preferences::GetString("local_ver"), "v1");
    EXPECT_EQ(Preferences::GetString("Launcher_param.res_list"), R"({"res_list":{},"updata_res_list":{}})");
    EXPECT_EQ(server.RequestCount("/online"), 2);
    // Fetched although the preferences name q1 as installed: repair mode does not go by them.
    EXPECT_EQ(server.RequestCount("/oss/pkg/q1.zip"), 1);
    EXPECT_EQ(VornTest::ReadFile(data / "lua/game/main.lua"), "-- game");
    // The restart dialog's OK quits after the click delay.
    ui->onOKClicked();
    EXPECT_TRUE(StepUntil([] { return Application::isQuitting(); }, 5, Launcher::delaySecond));
}

}  // namespace
