// label: integration
// The launcher's awaitable operations against the test server and real archives: a download
// and the queue end Done, or Unmendable for a name or an address that no retry can mend (no
// dialog, no request, later items untouched) while the callback form still offers its retry;
// the awaited list GET gives its answer; an unzip reports its progress and its end on the main
// thread.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/SceneObject.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherDownLoad.h"
#include "launcher/LauncherTool.h"
#include "launcher/LauncherUI.h"
#include "launcher/Launcher_param.h"
#include "launcher/UnzipOperation.h"
#include "launcher/ZipHandle.h"
#include "tests/launcher/ZipTestArchive.h"
#include "tests/testkit/HttpTestServer.h"
#include "tests/testkit/LauncherSceneFixture.h"
#include "tests/testkit/TempFolder.h"

using namespace VornEngine;
namespace fs = std::filesystem;

namespace {

// Each test gets a reset engine, a new launcher scene and an empty queue. The queue is static, so
// an item left by one test would otherwise be run or counted by the next.
class LauncherAwaitTest : public VornTest::LauncherSceneFixture {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        StartLauncherScene();
        LauncherDownLoad::down_ex_list.clear();
    }
    void TearDown() override {
        // Transfers are aborted and zip work is joined before the reset, so that neither goes on
        // into the next test's engine.
        HttpClient::AbortAll();
        ZipHandle::JoinAll();
        Engine::Reset();
        LauncherDownLoad::down_ex_list.clear();
    }
    // Writing the same name again replaces what the server hands out under that address, so the
    // address can be built before the content is final.
    std::string Serve(const std::string& name, const std::string& content) {
        VornTest::WriteFile(served / name, content);
        return server.Url(name);
    }

    // The order of these members matters: the server's initializer reads the folder's path, and
    // destruction in reverse order stops the server before its folder goes.
    VornTest::TempFolder served, data;
    VornTest::HttpTestServer server{served.str()};
};

// All five rows run through one scene, so a dialog raised by an early row would still be seen by
// the later checks.
TEST_F(LauncherAwaitTest, ADownloadEndsDoneOrUnmendableWithoutARetryDialog) {
    struct Case {
        const char* name;
        std::string url;  // "" serves the file
        std::string file;
        RetryResult expected;
    } cases[] = {
        {"a served file", "", "a.bin", RetryResult::Done},
        {"a name that leaves its folder", "", "../a.bin", RetryResult::Unmendable},
        {"an absolute name", "", "/tmp/a.bin", RetryResult::Unmendable},
        {"an address that cannot be parsed", "not an address", "b.bin", RetryResult::Unmendable},
        {"a scheme the client refuses", "ftp://127.0.0.1/b.bin", "b.bin", RetryResult::Unmendable},
    };
    std::string url = Serve("a.bin", "alpha");
    // The target folder lies one level down, so "../a.bin" would land in the temporary folder
    // itself, where the check after the loop looks for it.
    fs::create_directories(data / "inner");
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = LauncherDownLoad::Download(c.url.empty() ? url : c.url, c.file, data / "inner");
        // The assertion ends the test when the operation does not finish, so result() is not read
        // from a pending one.
        ASSERT_TRUE(Pump([&] { return result->isDone(); }));
        EXPECT_EQ(result->result(), c.expected);
        EXPECT_FALSE(DialogShown());
        if (c.expected == RetryResult::Done) {
            EXPECT_EQ(VornTest::ReadFile(data / ("inner/" + c.file)), "alpha");
        }
    }
    // Three rows use this address but only the first may reach the server: the two bad names are
    // refused before a request goes out.
    EXPECT_EQ(server.RequestCount("/a.bin"), 1);
    EXPECT_FALSE(fs::exists(data / "a.bin"));

    // The callback form has no way to report it: it offers the retry, as for any failure.
    bool done = false;
    LauncherDownLoad::download([&] { done = true; }, "not an address", "b.bin", data.str(), nullptr);
    ASSERT_TRUE(Pump([&] { return DialogShown(); }));
    EXPECT_EQ(ui->dialogContentText->text, "下载错误\nb.bin\n 是否重试");
    // While the dialog waits for the player, the callback stays uncalled, so the launcher cannot
    // go on without the file.
    EXPECT_FALSE(done);
}

TEST_F(LauncherAwaitTest, TheQueueStopsAtAnItemNoRetryMends) {
    std::vector<std::string> finished;
    for (std::string name : {"q1.bin", "../q2.bin", "q3.bin"}) {
        LauncherDownLoad::dowmParam p;
        // Only the file name part is served, so q2.bin exists on the server and the item's target
        // name is the one thing wrong with it.
        p.url = Serve(fs::path(name).filename().string(), name);
        p.name = name;
        p.dir = data.str();
        // The name is captured by value because the loop variable is gone by the time the item
        // finishes.
        p.cb_finish = [&finished, name] { finished.push_back(name); };
        LauncherDownLoad::AddDownLoadItem(p);
    }
    auto result = LauncherDownLoad::RunQueue(0);
    ASSERT_TRUE(Pump([&] { return result->isDone(); }));
    EXPECT_EQ(result->result(), RetryResult::Unmendable);
    EXPECT_EQ(finished, std::vector<std::string>{"q1.bin"});
    EXPECT_EQ(server.RequestCount("/q3.bin"), 0);
    // The counter moves when an item finishes, not when it starts: the second item has been tried
    // and the text still reads 1/3.
    EXPECT_EQ(ui->progressText->text, "1/3");
    EXPECT_FALSE(DialogShown());
}

// The awaited form returns the outcome and the HTTP exchange together, so the caller reads the
// body from the result instead of in a callback.
TEST_F(LauncherAwaitTest, TheAwaitedListRequestGivesItsAnswer) {
    auto fetched = LauncherDownLoad::RequestHttp(Serve("list.json", R"({"a":1})"));
    ASSERT_TRUE(Pump([&] { return fetched->isDone(); }));
    // The body is read only after Done is certain, since a failed request may have no response to
    // read.
    ASSERT_EQ(fetched->result().result, RetryResult::Done);
    EXPECT_EQ(fetched->result().http.response()->data(), R"({"a":1})");
    EXPECT_FALSE(DialogShown());
}

// Two requests are sent back to back without a frame between them, so the first is still out when
// the second takes its place.
TEST_F(LauncherAwaitTest, ANewOnlineParameterRequestReplacesTheOneOut) {
    const std::string good =
        R"({"data":{"apk_ver":"1","is_discard":0,"oss_path":"o","ver":"v1_0","game_ver":"g","config_ver":"c",)"
        R"("qel_ver":"q","big_package_ver":"b"}})";
    // The route handler counts and the test polls, so the counter is atomic in case the two run on
    // different threads.
    std::atomic<int> answers{0};
    server.Route("POST", "/online", [&](const VornTest::HttpTestServer::Request&) {
        VornTest::HttpTestServer::Reply r;
        r.body = good;
        ++answers;
        return r;
    });
    LauncherTool::onlineParamUrl = server.Url("online");
    int first = 0, second = 0;
    Launcher_param::request_online_param([&] { ++first; });
    Launcher_param::request_online_param([&] { ++second; });
    // Waiting for both answers matters: with the second callback alone, the first answer might
    // still be on its way and the zero below would prove nothing.
    ASSERT_TRUE(Pump([&] { return second > 0 && answers == 2; }));
    // These extra frames give a late or repeated callback the chance to show itself before the
    // counts are checked.
    Engine::Get().RunFrames(5, 1);
    EXPECT_EQ(first, 0);  // its answer went to nobody, not to the newer request's retry
    EXPECT_EQ(second, 1);
    EXPECT_EQ(server.RequestCount("/online"), 2);
    EXPECT_FALSE(DialogShown());
}

TEST_F(LauncherAwaitTest, AnUnzipReportsItsProgressAndEndOnTheMainThread) {
    struct Case {
        const char* name;
        std::vector<uint8_t> archive;
        UnzipResult expected;
        // One report is expected for each file in the archive. Data that is no archive fails
        // before the first report, so back() is read only in the Unzipped branch.
        size_t reports;
    } cases[] = {
        {"two files", VornTest::LibZip({{"a.txt", "a"}, {"d/b.txt", "bb"}}), UnzipResult::Unzipped, 2},
        {"not an archive", {'n', 'o', 'p', 'e'}, UnzipResult::Failed, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        VornTest::TempFolder out;
        std::vector<std::pair<int64_t, int64_t>> reports;
        bool offMain = false;
        auto result = UnzipOperation::Start(c.archive, out.str(), [&](int64_t current, int64_t total) {
            // The flag only ever turns true, so a single report from another thread fails the row
            // however many correct ones follow.
            offMain |= !MainThread::IsMainThread();
            reports.emplace_back(current, total);
        });
        ASSERT_TRUE(Pump([&] { return result->isDone(); }));
        EXPECT_EQ(result->result(), c.expected);
        EXPECT_FALSE(offMain);
        EXPECT_EQ(reports.size(), c.reports);
        if (c.expected == UnzipResult::Unzipped) {
            // The last report has current equal to total, here 2 of 2, which is what lets a
            // progress bar end full.
            EXPECT_EQ(reports.back(), (std::pair<int64_t, int64_t>{2, 2}));
            EXPECT_EQ(VornTest::ReadFile(out / "d/b.txt"), "bb");
        }
    }
}

}  // namespace
