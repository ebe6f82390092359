// label: e2e
// The whole road with the player as a subprocess: version 1 of the demo packed as the app
// package, version 2 on the test file server; a fresh install from scene "boot" through the
// launcher's hot update into "main", then a second launch with nothing changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Digest.h"
#include "engine/Json.h"
#include "engine/Preferences.h"
#include "tests/testkit/HttpTestServer.h"
#include "tests/testkit/Subprocess.h"
#include "tests/testkit/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using VornEngine::JsonValue;

using VornTest::Execute;
using VornTest::Result;

class FreshInstallTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string demo = std::string(VORN_SOURCE_DIR) + "/examples/demo/";
        std::string oss = server.Url("");
        oss.pop_back();
        Result pack = Execute(std::string(VORN_PACK) + " package " + demo + "v1 " + (tmp / "package") +
                              " --server-url " + server.Url("online_param"));
        ASSERT_EQ(pack.status, 0) << pack.output;
        pack = Execute(std::string(VORN_PACK) + " server " + demo + "v2 " + served.str() + " --online " +
                       (tmp / "online.json") + " --oss " + oss);
        ASSERT_EQ(pack.status, 0) << pack.output;
        pack = Execute(std::string(VORN_PACK) + " lua " + demo + "v2/lua " + (tmp / "expected_lua"));
        ASSERT_EQ(pack.status, 0) << pack.output;
        std::string answer = VornTest::ReadFile(tmp / "online.json");
        server.Route("POST", "/online_param", [this, answer](const VornServe::FileServer::Request&) {
            VornServe::FileServer::Reply r;
            std::lock_guard lock(mutex);
            r.body = badOnlineAnswers-- > 0 ? "<html>busy</html>" : answer;
            r.contentType = "application/json";
            return r;
        });
        server.SetRequestLog([this](const std::string& line) {
            std::lock_guard lock(mutex);
            requests.push_back(line);
        });
    }

    // From scene "boot", every dialog answered OK, until the game has run for `mainSeconds` in
    // "main" (0: until the player quits by itself), at most `seconds` of real time.
    Result Launch(int mainSeconds = 1, int seconds = 60) {
        {
            std::lock_guard lock(mutex);
            requests.clear();
        }
        return Execute("timeout 90 " + std::string(VORN_PLAYER) + " --package " + (tmp / "package") +
                       " --data " + (tmp / "data") + " --project " + (tmp / "project") + " --platform " +
                       GetParam() + " --yes --main-seconds " + std::to_string(mainSeconds) + " --seconds " +
                       std::to_string(seconds));
    }
    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }
    std::string Pref(const std::string& key) { return VornEngine::Preferences::GetString(key, "<missing>"); }

    VornTest::TempFolder tmp, served;
    VornTest::HttpTestServer server{served.str()};
    std::mutex mutex;
    std::vector<std::string> requests;
    int badOnlineAnswers = 0;  // answers that are no JSON before the good one
};

TEST_P(FreshInstallTest, AFreshInstallUpdatesToVersionTwoAndASecondLaunchOnlyAsksForTheLists) {
    Result run = Launch();
    ASSERT_EQ(run.status, 0) << run.output;
    // Splash, launcher, main, in this order; the updated game code runs.
    size_t splash = run.output.find("hide_logo: 0");
    size_t launcher = run.output.find("[launcher] 正在请求线上参数");
    size_t update = run.output.find("[launcher] 正在为您下载资源包");
    size_t main = run.output.find("[vorn] init: root=");
    size_t game = run.output.find("[game] version 2: two coins a step");
    ASSERT_NE(splash, std::string::npos) << run.output;
    ASSERT_NE(launcher, std::string::npos) << run.output;
    ASSERT_NE(update, std::string::npos) << run.output;
    ASSERT_NE(main, std::string::npos) << run.output;
    ASSERT_NE(game, std::string::npos) << run.output;
    EXPECT_LT(splash, launcher);
    EXPECT_LT(launcher, update);
    EXPECT_LT(update, main);
    EXPECT_NE(run.output.find("\"version\":\"2.0.0\""), std::string::npos) << "the updated configuration";

    // Every bundle of the list lies in the bundle folder with its listed digest.
    std::string listText = VornTest::ReadFile(served / "ver/android/ver_v2_0/res_list.json");
    std::optional<JsonValue> list = VornEngine::Json::Parse(listText);
    ASSERT_TRUE(list && list->Find("res_list"));
    int bundles = 0;
    for (const auto& [name, entry] : list->Find("res_list")->members()) {
        ++bundles;
        EXPECT_EQ(VornTest::Md5FileHex(tmp / ("data/ver_data/ab/" + name)), entry.Find("md5")->ToText())
            << name;
    }
    EXPECT_GE(bundles, 4);
    // The Lua tree is version 2's, file for file.
    int sources = 0;
    for (const auto& e : fs::recursive_directory_iterator(tmp / "expected_lua")) {
        if (!e.is_regular_file()) continue;
        ++sources;
        std::string rel = fs::relative(e.path(), tmp / "expected_lua").string();
        EXPECT_EQ(VornTest::Md5FileHex(tmp / ("data/lua/" + rel)), VornTest::Md5FileHex(e.path().string()))
            << rel;
    }
    EXPECT_EQ(sources, 3);

    // What the run must have stored.
    VornEngine::Application::SetWritableDataPath(tmp / "data");
    std::optional<JsonValue> conf =
        VornEngine::Json::Parse(VornTest::ReadFile(served / "hotzip/c2/res_list.json"));
    ASSERT_TRUE(conf && conf->Find("config"));
    struct {
        const char* key;
        std::string value;
    } stored[] = {
        {"local_ver", "v2_0"},
        {"local_game_ver", "g2"},
        {"local_config_ver", "c2"},
        {"local_qel_ver", "q1"},
        {"Launcher_param.res_list", listText},
        {"game", "g2"},
        {"config", conf->Find("config")->Find("md5")->ToText()},
        {"ui/main", list->Find("res_list")->Find("ui/main")->Find("md5")->ToText()},
    };
    for (const auto& s : stored) EXPECT_EQ(Pref(s.key), s.value) << s.key;
    VornEngine::Preferences::Close();

    // A second launch: only the online answer and the lists are asked for; "main" starts.
    Result again = Launch();
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("[game] version 2: two coins a step"), std::string::npos) << again.output;
    EXPECT_EQ(again.output.find("[launcher] 正在为您下载资源包"), std::string::npos) << again.output;
    EXPECT_EQ(again.output.find("[dialog]"), std::string::npos) << again.output;
    std::vector<std::string> asked = Requests();
    ASSERT_FALSE(asked.empty());
    for (const std::string& line : asked) {
        bool list = line.rfind("GET ", 0) == 0 && line.find("/res_list.json ") != std::string::npos;
        bool online = line.rfind("POST /online_param ", 0) == 0;
        EXPECT_TRUE(list || online) << line;
    }
}

TEST_P(FreshInstallTest, ServerFaultsAreRetriedThroughTheirDialogsAndTheRunEndsInMain) {
    // The retries do not depend on the platform: one run is enough.
    if (std::string(GetParam()) != "desktop") GTEST_SKIP() << "run on desktop only";
    // An online answer that is no JSON, then a bundle that is missing twice.
    badOnlineAnswers = 1;
    const std::string bundle = "/ver/android/ver_v2_0/ab/ui/main";
    std::string bytes = VornTest::ReadFile(served / bundle.substr(1));
    int missing = 2;
    server.Route("GET", bundle, [this, bytes, &missing](const VornServe::FileServer::Request&) {
        VornServe::FileServer::Reply r;
        std::lock_guard lock(mutex);
        if (missing-- > 0) {
            r.status = 404;
            r.body = "not found";
        } else {
            r.body = bytes;
            r.contentType = "application/octet-stream";
        }
        return r;
    });
    Result run = Launch();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("[game] version 2: two coins a step"), std::string::npos) << run.output;
    EXPECT_EQ(server.RequestCount("/online_param"), 2);
    EXPECT_EQ(server.RequestCount(bundle), 3);
    EXPECT_EQ(VornTest::Md5FileHex(tmp / ("data/ver_data/ab" + bundle.substr(bundle.rfind("/ab/") + 3))),
              VornEngine::Digest::ToHex(VornEngine::Digest::Md5(bytes)));
}

TEST_P(FreshInstallTest, RepairModeFromTheRunningGameFetchesTheCodeAgainAndAsksForARestart) {
    if (std::string(GetParam()) != "desktop") GTEST_SKIP() << "run on desktop only";
    // Version 2 with a new framework whose game enters repair mode once it runs.
    fs::copy(std::string(VORN_SOURCE_DIR) + "/examples/demo/v2", tmp / "v3", fs::copy_options::recursive);
    std::string fwk = VornTest::ReadFile(tmp / "v3/lua/fwk/zvfwk.lua");
    std::string hook = R"(function fwk:_z__late_update(dt)
    if self.frames == 30 then
        print("[game] repair")
        host.VornEngine.SceneObject.Find("Main"):GetComponent("fix_src"):fix()
    end
)";
    fwk.replace(fwk.find("function fwk:_z__late_update(dt)\n"),
                std::string("function fwk:_z__late_update(dt)\n").size(), hook);
    VornTest::WriteFile(tmp / "v3/lua/fwk/zvfwk.lua", fwk);
    std::string version = VornTest::ReadFile(tmp / "v3/version.json");
    version.replace(version.find("\"q1\""), 4, "\"q2\"");
    VornTest::WriteFile(tmp / "v3/version.json", version);
    std::string oss = server.Url("");
    oss.pop_back();
    Result pack = Execute(std::string(VORN_PACK) + " server " + (tmp / "v3") + " " + served.str() +
                          " --online " + (tmp / "online.json") + " --oss " + oss);
    ASSERT_EQ(pack.status, 0) << pack.output;
    std::string answer = VornTest::ReadFile(tmp / "online.json");
    server.Route("POST", "/online_param", [answer](const VornServe::FileServer::Request&) {
        VornServe::FileServer::Reply r;
        r.body = answer;
        r.contentType = "application/json";
        return r;
    });

    Result run = Launch(0);  // the restart dialog's OK quits
    EXPECT_EQ(run.status, 0) << run.output;
    size_t repair = run.output.find("[game] repair");
    size_t restart = run.output.find("[dialog] 提示\n请重启游戏!");
    ASSERT_NE(repair, std::string::npos) << run.output;
    ASSERT_NE(restart, std::string::npos) << run.output;
    EXPECT_LT(repair, restart);
    EXPECT_EQ(server.RequestCount("/online_param"), 2);
    // Both whole code packages and every configuration package again; no bundle again.
    EXPECT_EQ(server.RequestCount("/pkg/q2.zip"), 2);
    EXPECT_EQ(server.RequestCount("/pkg/g2.zip"), 2);
    EXPECT_EQ(server.RequestCount("/hotzip/c2/config/config.zip"), 2);
    EXPECT_EQ(server.RequestCount("/ver/android/ver_v2_0/ab/ui/main"), 1);
    // The restart dialog quit the player before its bound: the game never ran a second time.
    EXPECT_EQ(run.output.find("[vorn] init: root=", run.output.find("[vorn] init: root=") + 1),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Platforms, FreshInstallTest, ::testing::Values("android", "desktop"));

}  // namespace
