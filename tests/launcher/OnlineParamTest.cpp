// label: integration
// The online-parameter request against a recording server: the body, the answer's checks, and
// the retry dialogs of a scripted sequence of bad answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SceneObject.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherDownLoad.h"
#include "launcher/LauncherTool.h"
#include "launcher/LauncherUI.h"
#include "launcher/Launcher_param.h"
#include "launcher/Param_config.h"
#include "tests/testkit/HttpTestServer.h"
#include "tests/testkit/LauncherSceneFixture.h"
#include "tests/testkit/TempFolder.h"
#include "tests/testkit/LogCapture.h"

using namespace VornEngine;
using Reply = VornTest::HttpTestServer::Reply;

namespace {

// Adjacent literals join into one text. It has no "versions", and config_ver is "c5" in data but
// "c6" in urls, so a mix-up of the two objects would show.
const char* const kGood =
    R"({"data":{"apk_ver":"1.0.2","is_discard":0,"oss_path":"http://oss","ver":"v1_3","game_ver":"g7",)"
    R"("config_ver":"c5","qel_ver":"q2","big_package_ver":"b1","cs_log":1},"urls":{"config_ver":"c6"}})";

Reply Answer(int status, std::string body) {
    Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

JsonValue Object(std::initializer_list<std::pair<const char*, JsonValue>> members) {
    JsonValue o = JsonValue::MakeObject();
    for (auto& [k, v] : members) o.Set(k, v);
    return o;
}

// Runs the launcher scene against a local server. Each request to /online takes the next entry of
// replies, and once the list is empty the answer is kGood, so a test queues only the answers that
// differ.
class OnlineParamTest : public VornTest::LauncherSceneFixture {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        Application::SetWritableDataPath(data.str());
        StartLauncherScene();
        server.Route("POST", "/online", [this](const VornTest::HttpTestServer::Request&) {
            // The lock is there because the server may call this handler on another thread than
            // the test's.
            std::lock_guard lock(mutex);
            Reply r;
            if (!replies.empty()) {
                r = replies.front();
                replies.erase(replies.begin());
            } else {
                r.body = kGood;
            }
            return r;
        });
        // The request's inputs and results are static and outlive a test, so each one is set again
        // here.
        Param_config::online_param = "demo_params";
        LauncherTool::onlineParamUrl = server.Url("online");
        LauncherTool::ab_pack_ver = "abc_v1_2";
        // config_ver is a number on purpose: the request body must carry it as the text "3".
        LauncherTool::localParam = Object({{"config_ver", 3}, {"game_ver", "g1"}, {"fwk_ver", "f1"}});
        Launcher_param::online_param = "{}";
        Launcher_param::onlineParamDic = JsonValue();
        Launcher_param::onlineParamDic_versions = JsonValue();
        Launcher_param::onlineParamDic_urls = JsonValue();
        LauncherDownLoad::requestTimeout = 60;
    }
    // Requests still under way are dropped before the engine goes, so their callbacks do not run
    // into a scene that has been reset.
    void TearDown() override {
        HttpClient::AbortAll();
        Engine::Reset();
    }

    // at() throws if the request has not arrived, so wait for its completion first.
    std::string Body(size_t i) const { return server.Requests("/online").at(i).body; }

    VornTest::TempFolder data;
    // Declared after data because its initializer reads data's path, and members are built in
    // order of declaration.
    VornTest::HttpTestServer server{data.str()};
    std::mutex mutex;
    std::vector<Reply> replies;
};

TEST_F(OnlineParamTest, TheBodyReportsTheInstalledVersionsInOrder) {
    // The body is compared as text, so the order of the keys counts as well. Each value comes from
    // the stored preference if that is not empty, else from the package, else it is "". The
    // package's source for ver is ab_pack_ver, and for qel_ver it is fwk_ver.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> stored;
        bool package;  // the package parameters hold the versions
        const char* body;
    } cases[] = {
        {"a first start takes the package's versions",
         {},
         true,
         R"({"cmd":"101","name":"demo_params","config_ver":"3","game_ver":"g1","ver":"abc_v1_2","qel_ver":"f1"})"},
        {"stored versions win",
         {{"local_config_ver", "c9"},
          {"local_game_ver", "g9"},
          {"local_ver", "v2_0"},
          {"local_qel_ver", "q9"}},
         true,
         R"({"cmd":"101","name":"demo_params","config_ver":"c9","game_ver":"g9","ver":"v2_0","qel_ver":"q9"})"},
        {"an empty stored value counts as missing",
         {{"local_config_ver", ""}, {"local_game_ver", "g9"}, {"local_ver", ""}, {"local_qel_ver", ""}},
         true,
         R"({"cmd":"101","name":"demo_params","config_ver":"3","game_ver":"g9","ver":"abc_v1_2","qel_ver":"f1"})"},
        {"nothing stored and nothing packaged",
         {},
         false,
         R"({"cmd":"101","name":"demo_params","config_ver":"","game_ver":"","ver":"","qel_ver":""})"},
    };
    // Each case sends exactly one request, so the case's index is also the index of its recorded
    // request.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Without this, versions stored by an earlier case would win over the package's.
        Preferences::DeleteAll();
        for (auto& [key, value] : c.stored) Preferences::SetString(key, value);
        // Nothing puts the package values back inside the loop, so a case without a package has to
        // stay last in the table.
        if (!c.package) {
            LauncherTool::localParam = JsonValue::MakeObject();
            LauncherTool::ab_pack_ver.reset();
        }
        bool done = false;
        Launcher_param::request_online_param([&] { done = true; });
        // The hint is set during the call itself, before any frame runs.
        EXPECT_EQ(ui->tipText->text, "正在请求线上参数");
        ASSERT_TRUE(Pump([&] { return done; }));
        EXPECT_EQ(Body(i), c.body);
        EXPECT_EQ(server.Requests("/online").at(i).header("content-type"), "application/json");
    }
}

TEST_F(OnlineParamTest, EveryBadAnswerHasItsDialogAndTheOkRetriesAfterASecond) {
    // These serve the second to fourth attempts. The first never reaches the server, and the fifth
    // finds the list empty and gets kGood.
    replies = {Answer(500, "busy"), Answer(200, "not json"), Answer(200, R"({"versions":{}})")};
    // A marker: as long as it is still there, no bad answer has been stored.
    Launcher_param::online_param = "previous";
    int done = 0;
    LauncherTool::onlineParamUrl = "http://127.0.0.1:1/online";  // refused
    Launcher_param::request_online_param([&] { ++done; });

    struct Step {
        const char* answer;
        const char* title;
        const char* content;
    } steps[] = {
        {"refused", "网络错误", "请检查网络设置"},
        {"500", "请求错误", "请求错误，请重试"},
        {"not JSON", "网络错误", "正在获取服务器列表"},
        {"JSON without \"data\"", "网络错误", "正在获取服务器列表"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].answer);
        ASSERT_TRUE(Pump([&] { return DialogShown(); }));
        EXPECT_EQ(ui->dialogTitleText->text, steps[i].title);
        EXPECT_EQ(ui->dialogContentText->text, steps[i].content);
        // With no cancel button, OK is the one way on from these dialogs.
        EXPECT_FALSE(ui->cancel_btn->activeSelf());
        EXPECT_EQ(Launcher_param::online_param, "previous");  // nothing of a bad answer is kept
        EXPECT_TRUE(Launcher_param::onlineParamDic.isNull());
        // Matters in the first round, where it replaces the refused address before the retry;
        // later rounds set the same value again.
        LauncherTool::onlineParamUrl = server.Url("online");
        ui->onOKClicked();
        EXPECT_FALSE(DialogShown());
        // OK closes the dialog at once but the retry waits on engine time. This stops just short
        // of the second, and the Pump below, whose condition is never met, gives a request sent
        // too early time to reach the server.
        Engine::Get().Step(0.9f);
        Pump([] { return false; }, 0.05);
        // The refused attempt was not counted by the server, so before the retry of step i it has
        // seen i requests: none at step 0, three at step 3.
        EXPECT_EQ(server.RequestCount("/online"), static_cast<int>(i));  // not before a second
        // 0.9 + 0.1 completes the second, and the retry goes out.
        Engine::Get().Step(0.1f);
        ASSERT_TRUE(Pump([&] { return server.RequestCount("/online") == static_cast<int>(i) + 1; }));
    }
    ASSERT_TRUE(Pump([&] { return done > 0; }));
    // Extra frames of zero length give a second call of the callback the chance to show up before
    // the count is checked.
    Engine::Get().RunFrames(5, 0);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(Launcher_param::online_param, kGood);
    EXPECT_EQ(Launcher_param::onlineParamDic.at("ver").asString(), "v1_3");
    EXPECT_EQ(Launcher_param::onlineParamDic_urls.at("config_ver").asString(), "c6");
    // Still null although the fourth answer held a "versions" object: without "data", nothing of
    // an answer is taken over.
    EXPECT_TRUE(Launcher_param::onlineParamDic_versions.isNull());
}

TEST_F(OnlineParamTest, AnAnswerThatRunsOutOfTimeIsNoAnswer) {
    // Holds the handler until the test lets go. The future is shared so that the handler can keep
    // a copy of it, and its wait is limited to ten seconds so that a failing test does not block
    // the server.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server.Route("POST", "/slow", [released](const VornTest::HttpTestServer::Request&) {
        released.wait_for(std::chrono::seconds(10));
        return Answer(200, kGood);
    });
    LauncherTool::onlineParamUrl = server.Url("slow");
    // Far below the handler's wait, so the request gives up first.
    LauncherDownLoad::requestTimeout = 0.2;
    bool done = false;
    Launcher_param::request_online_param([&] { done = true; });
    // The result is kept and checked only after the handler has been released, since a failed
    // ASSERT leaves the test at once.
    bool shown = Pump([&] { return DialogShown(); });
    release.set_value();
    ASSERT_TRUE(shown);
    // The same dialog as for a refused connection: no answer in time is treated like no
    // connection, not like a bad status.
    EXPECT_EQ(ui->dialogTitleText->text, "网络错误");
    EXPECT_EQ(ui->dialogContentText->text, "请检查网络设置");
    EXPECT_FALSE(done);
}

TEST_F(OnlineParamTest, AnAnswerAfterTheLauncherIsGoneFindsNoLauncher) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server.Route("POST", "/late", [released](const VornTest::HttpTestServer::Request&) {
        released.wait_for(std::chrono::seconds(10));
        // A bad status would normally open a dialog, so handling it needs the launcher's view.
        return Answer(500, "busy");
    });
    std::vector<std::string> logs;
    VornTest::CaptureLog(logs);
    LauncherTool::onlineParamUrl = server.Url("late");
    bool done = false;
    Launcher_param::request_online_param([&] { done = true; });
    Object::Destroy(ui->sceneObject());  // the scene ends while the request is out
    // Destroy takes effect as frames run. The pointer must be null before the answer is released,
    // or the answer could still find the launcher.
    Engine::Get().RunFrames(2, 0);
    EXPECT_EQ(Launcher_param::launcher, nullptr);
    release.set_value();
    // The whole line has to match, and its arrival is the sign that the late answer has been
    // handled.
    ASSERT_TRUE(
        Pump([&] { return std::count(logs.begin(), logs.end(), "Launcher_param: no launcher view") > 0; }));
    EXPECT_FALSE(done);
}

// No fixture is needed: SetOnlineParam works on a text and static fields, without a server or a
// scene.
TEST(SetOnlineParamTest, OnlyAUsableAnswerIsKept) {
    // Every required key but is_discard, which each case adds or leaves out. Where a case repeats
    // a key, as in "ver":3 after "ver":"v1_0", the later value counts; otherwise the null and
    // object cases would pass on the earlier text.
    const std::string data =
        R"("apk_ver":"1","oss_path":"o","ver":"v1_0","game_ver":"g","config_ver":"c","qel_ver":"q","big_package_ver":"b")";
    // Versions may be texts or numbers. The discard mark may be a number or the text of one,
    // within 32 bits: "0" passes, while "yes" and 4294967296, which is 2 to the power of 32, do
    // not.
    struct Case {
        const char* name;
        std::string text;
        bool usable;
    } cases[] = {
        {"every key", "{\"data\":{" + data + ",\"is_discard\":1}}", true},
        {"numbers as versions, a text discard mark",
         "{\"data\":{" + data + ",\"is_discard\":\"0\",\"ver\":3}}", true},
        {"not JSON", "{\"data\":", false},
        {"not an object", "[1]", false},
        {"no data", "{\"urls\":{}}", false},
        {"data not an object", "{\"data\":[]}", false},
        {"a key missing", "{\"data\":{" + data + "}}", false},
        {"a version of no usable type", "{\"data\":{" + data + ",\"is_discard\":0,\"oss_path\":{}}}", false},
        {"a version that is null", "{\"data\":{" + data + ",\"is_discard\":0,\"ver\":null}}", false},
        {"a discard mark that is no number", "{\"data\":{" + data + ",\"is_discard\":\"yes\"}}", false},
        {"a discard mark past 32 bits", "{\"data\":{" + data + ",\"is_discard\":4294967296}}", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Launcher_param::online_param = "before";
        // A text and not an object, so isObject below turns true only if the answer replaced it.
        Launcher_param::onlineParamDic = JsonValue("kept");
        bool failed = false;
        Launcher_param::SetOnlineParam(c.text, [&] { failed = true; });
        EXPECT_EQ(failed, !c.usable);
        // A usable answer is kept as the exact text received, not written anew from the parsed
        // values.
        EXPECT_EQ(Launcher_param::online_param, c.usable ? c.text : "before");
        EXPECT_EQ(Launcher_param::onlineParamDic.isObject(), c.usable);
    }
    Launcher_param::SetOnlineParam("nope", nullptr);  // no failure callback: nothing to call
}

// "versions" and "urls" may be absent, unlike "data". The calls build on each other: the first
// fills both fields, and the later ones must leave them as they are.
TEST(SetOnlineParamTest, OptionalPartsThatAreMissingKeepTheirValues) {
    const std::string data =
        R"("data":{"apk_ver":"1","is_discard":0,"oss_path":"o","ver":"v","game_ver":"g","config_ver":"c","qel_ver":"q","big_package_ver":"b"})";
    Launcher_param::SetOnlineParam("{" + data + R"(,"versions":{"a":1},"urls":{"game_ver":"g2"}})", nullptr);
    Launcher_param::SetOnlineParam("{" + data + "}", nullptr);
    EXPECT_EQ(Launcher_param::onlineParamDic_versions.at("a").asInteger(), 1);
    EXPECT_EQ(Launcher_param::onlineParamDic_urls.at("game_ver").asString(), "g2");
    // An empty list where an object belongs counts as missing too.
    Launcher_param::SetOnlineParam("{" + data + R"(,"urls":[]})", nullptr);
    // A list in place of "data" makes the whole answer unusable, whereas here only the optional
    // part is passed over.
    EXPECT_EQ(Launcher_param::onlineParamDic_urls.at("game_ver").asString(), "g2");
}

}  // namespace
