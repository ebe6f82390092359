// label: integration
// The launcher's download queue against the test server: the speed line, the stall watchdog on
// the virtual UTC clock, resuming after it, the one retry path of each failure, "downing", the
// queue's order and sizes, and the list GET with its dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>

#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/UtcClock.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "launcher/Language_config.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherBindings.h"
#include "launcher/LauncherDownLoad.h"
#include "launcher/LauncherUI.h"
#include "tests/testkit/HttpTestServer.h"
#include "tests/testkit/LauncherSceneFixture.h"
#include "tests/testkit/TempFolder.h"
#include "tests/testkit/LogCapture.h"

using namespace VornEngine;
namespace fs = std::filesystem;

namespace {

// The values repeat every 251 bytes. As 251 is prime, the pattern does not line up with
// power-of-two buffer sizes, so a block that is lost, doubled or joined at the wrong place shows
// up in the comparison. For example, byte 1000 is seed + 247, because 1000 % 251 is 247, while
// byte 0 is the seed itself.
std::string Bytes(size_t n, char seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + static_cast<char>(i % 251));
    return s;
}

using Fault = VornTest::HttpTestServer::Fault;
// The server sends this many bytes of the body and then goes silent with the connection open. With
// 1000 the client reports 1000 bytes received and then nothing more; with 0 it gets no body at
// all.
Fault StallAfter(int64_t bytes) {
    Fault f;
    f.stallAfter = bytes;
    return f;
}
// The announced digest disagrees with the body, so the failure comes from the client's check and
// not from the transfer.
Fault WrongMd5() {
    Fault f;
    f.wrongMd5 = true;
    return f;
}
// Replaces the normal answer with an HTTP error that has a body, which is an answer all the same
// and so takes another path than a silent or refused connection.
Fault Status(int status, std::string body) {
    Fault f;
    f.status = status;
    f.body = std::move(body);
    return f;
}

// Every fixture's clock starts later than the last one's: the speed line's last time is kept
// for the process.
int64_t NextClockStart() {
    static int64_t start = 638'000'000'000'000'000;
    // The step comes before the return, so each fixture starts 1000 seconds after the one before.
    // The tests here move their clock by little more than 10 seconds, so a new start lies beyond
    // any time an earlier test reached.
    start += 1000 * UtcClock::kTicksPerSecond;
    return start;
}

// Time on the UTC clock stands still unless a test advances it. That makes the speed 0 in the
// expected lines and lets the watchdog be tested to the tick, while Pump still waits for the real
// network.
class LauncherDownLoadTest : public VornTest::LauncherSceneFixture {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        StartLauncherScene();
        LauncherDownLoad::down_ex_list.clear();
        // The timeout is static and one test shortens it to 0.2, so it is put back before each
        // test.
        LauncherDownLoad::requestTimeout = 60;
    }
    void TearDown() override {
        HttpClient::AbortAll();
        Engine::Reset();
    }

    std::string DialogText() const { return ui->dialogContentText->text; }
    void PressOk() {
        ui->onOKClicked();
        // A single step as long as the whole delay is enough, so no real time has to pass before
        // the retry starts.
        Engine::Get().Step(Launcher::delaySecond);  // the OK acts after the click delay
    }
    std::string Serve(const std::string& name, const std::string& content) {
        VornTest::WriteFile(served / name, content);
        return server.Url(name);
    }

    // As a member, the clock is in place before SetUp starts the scene, so nothing in the scene
    // sees the real time first.
    VirtualUtcClock clock{NextClockStart()};
    VornTest::TempFolder served, data;
    VornTest::HttpTestServer server{served.str()};
};

// The remaining time is (total - received) / speed, split into minutes and seconds. In the first
// row (3145728 - 1048576) / 524288 is 4 seconds; in the second 1048576 / 1024 is 1024 seconds,
// which is 17 minutes and 4 seconds. Fractions are dropped: 1024 / 100 is 10.24 and shows as 10.
TEST(SpeedLineTest, RemainingTimeAndSizes) {
    struct Case {
        // Sizes and speeds change unit at 1024: a speed of 1000 stays in b, while 1024 becomes
        // 1.00kb. In the last row the division overflows a float to infinity, which counts as no
        // defined remaining time and shows as 0.
        float total, received, speed;
        const char* line;
    } cases[] = {
        {3145728, 1048576, 524288, "本次下载 3.00mb,速度 512.00kb/s 剩余时间 0分4秒"},
        {1048576, 0, 1024, "本次下载 1.00mb,速度 1.00kb/s 剩余时间 17分4秒"},
        {2048, 1024, 100, "本次下载 2.00kb,速度 100b/s 剩余时间 0分10秒"},
        {1e9f, 0, 1, "本次下载 953.67mb,速度 1b/s 剩余时间 16666667分40秒"},
        // No defined remaining time: a speed of 0, an unknown length, more received than known.
        {3145728, 1048576, 0, "本次下载 3.00mb,速度 0b/s 剩余时间 0分0秒"},
        {0, 5000, 1000, "本次下载 0b,速度 1000b/s 剩余时间 0分0秒"},
        {0, 0, 0, "本次下载 0b,速度 0b/s 剩余时间 0分0秒"},
        // Sizes past the 64-bit range are held at its end; floats keep 7 significant digits.
        {1e30f, 0, 1e-30f, "本次下载 8796093000000.00mb,速度 0b/s 剩余时间 0分0秒"},
    };
    for (auto& c : cases) EXPECT_EQ(LauncherDownLoad::SpeedLine(c.total, c.received, c.speed), c.line);
}

// No progress callback is given, so the launcher writes its own speed line and percentage. The
// 300000 bytes give 300000 / 1024 = 292.97kb.
TEST_F(LauncherDownLoadTest, ADownloadShowsItsProgressAndCallsBackOnce) {
    std::string content = Bytes(300'000, 'a');
    std::string url = Serve("a.bin", content);
    int done = 0;
    LauncherDownLoad::download([&] { ++done; }, url, "a.bin", data.str(), nullptr);
    ASSERT_TRUE(Pump([&] { return done > 0; }));
    // The wait ends at the first callback; these frames would let a second one arrive before the
    // count is checked.
    Engine::Get().RunFrames(5, 0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(VornTest::ReadFile(data / "a.bin"), content);
    // The first report formats a line at once; a frozen clock gives a speed of 0.
    EXPECT_EQ(ui->speed_text->text, "本次下载 292.97kb,速度 0b/s 剩余时间 0分0秒");
    EXPECT_EQ(ui->proText->text, "100%");
    EXPECT_FALSE(DialogShown());
}

// A caller's own progress callback takes the place of the launcher's speed line, which is why the
// text set beforehand must survive the download.
TEST_F(LauncherDownLoadTest, TheCallersProgressCallbackGetsTheServicesValues) {
    std::string url = Serve("p.bin", Bytes(1000, 'p'));
    std::vector<float> last;
    bool done = false;
    ui->speed_text->text = "untouched";
    LauncherDownLoad::download([&] { done = true; }, url, "p.bin", data.str(),
                               [&](float f, float r, float t, float s, float d) {
                                   last = {f, r, t, s, d};
                               });
    ASSERT_TRUE(Pump([&] { return done; }));
    // The values come through unformatted, and the fourth, the speed, is 0 because the clock does
    // not move during the test.
    EXPECT_EQ(last, (std::vector<float>{1, 1000, 1000, 0, 1000}));
    EXPECT_EQ(ui->speed_text->text, "untouched");
}

// The limit is measured from the last data received and has to be exceeded, not just reached. The
// retry then continues the partial file instead of starting over.
TEST_F(LauncherDownLoadTest, TheWatchdogAbortsAfterMoreThanTenSecondsAndTheRetryResumes) {
    std::string content = Bytes(5000, 'w');
    std::string url = Serve("w.bin", content);
    server.SetFault("/w.bin", StallAfter(1000));
    std::vector<float> received;
    int done = 0;
    LauncherDownLoad::download([&] { ++done; }, url, "w.bin", data.str(),
                               [&](float, float r, float, float, float) { received.push_back(r); });
    // Both conditions are needed: the client has reported the data and the server has gone silent.
    // If data could still arrive after the clock moves, it would restart the count of ten seconds.
    ASSERT_TRUE(Pump([&] { return !received.empty() && server.StalledCount() == 1; }));
    ASSERT_EQ(received.back(), 1000);

    clock.Advance(10.0);  // exactly 10 s since the last data: not yet a stall
    Engine::Get().RunFrames(3, 0);
    EXPECT_FALSE(DialogShown());
    // One tick more, the smallest step of this clock, separates "more than 10 seconds" from "10
    // seconds or more".
    clock.AdvanceTicks(1);
    Engine::Get().Step(0);
    ASSERT_TRUE(Pump([&] { return DialogShown(); }));
    EXPECT_EQ(ui->dialogTitleText->text, "网络错误");
    EXPECT_EQ(DialogText(), "下载错误\nw.bin\n 是否重试");
    EXPECT_EQ(done, 0);

    // The fault goes before the player's OK, otherwise the retry would meet the same stall.
    server.ClearFault("/w.bin");
    PressOk();
    ASSERT_TRUE(Pump([&] { return done > 0; }));
    auto requests = server.Requests("/w.bin");
    ASSERT_EQ(requests.size(), 2u);
    // The first 1000 bytes, 0 to 999, are on disk, so the second request asks for the rest from
    // byte 1000 on. The comparison of the whole file then proves that the two parts were joined
    // correctly.
    EXPECT_EQ(requests[1].header("range"), "bytes=1000-");
    EXPECT_EQ(VornTest::ReadFile(data / "w.bin"), content);
    EXPECT_EQ(received.back(), 5000);  // the retry kept the caller's progress callback
    EXPECT_EQ(done, 1);
}

// An error answer must lead to one dialog and one retry. The error and the end of the transfer are
// both reported, and each could start the download again if they were not treated as one failure.
TEST_F(LauncherDownLoadTest, AServerErrorWaitsForThePlayerAndRetriesOnce) {
    std::string url = server.Url("late.bin");  // not there yet: 404
    int done = 0;
    LauncherDownLoad::download([&] { ++done; }, url, "late.bin", data.str(), nullptr);
    ASSERT_TRUE(Pump([&] { return DialogShown(); }));
    EXPECT_EQ(DialogText(), "下载错误\nlate.bin\n 是否重试");
    // The finish report of the error does not start the download again by itself.
    Engine::Get().RunFrames(200, 0);
    // The condition is never true, so this only lets 0.3 seconds of real time pass, in which an
    // unwanted request could still reach the server. The return value is ignored for that reason.
    Pump([] { return false; }, 0.3);
    EXPECT_EQ(server.RequestCount("/late.bin"), 1);
    // This counts the dialogs queued behind the one on show, so 0 means the failure raised just
    // one.
    EXPECT_EQ(ui->waitingDialogs(), 0u);

    // The file appears before OK is pressed, so the same address that gave 404 now succeeds.
    Serve("late.bin", "now here");
    PressOk();
    ASSERT_TRUE(Pump([&] { return done > 0; }));
    Engine::Get().RunFrames(5, 0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(server.RequestCount("/late.bin"), 2);
    EXPECT_FALSE(DialogShown());
}

TEST_F(LauncherDownLoadTest, AWrongDigestGivesOneDialogAndNoFile) {
    std::string content = Bytes(2000, 'm');
    std::string url = Serve("m.bin", content);
    server.SetFault("/m.bin", WrongMd5());
    int done = 0;
    LauncherDownLoad::download([&] { ++done; }, url, "m.bin", data.str(), nullptr);
    ASSERT_TRUE(Pump([&] { return DialogShown(); }));
    Engine::Get().RunFrames(20, 0);
    EXPECT_EQ(ui->waitingDialogs(), 0u);  // the error and the finish report make one retry
    // A body that fails the digest check must not appear under its final name, where a later start
    // could take it for a good file.
    EXPECT_FALSE(fs::exists(data / "m.bin"));
    EXPECT_EQ(done, 0);

    server.ClearFault("/m.bin");
    PressOk();
    ASSERT_TRUE(Pump([&] { return done > 0; }));
    EXPECT_EQ(VornTest::ReadFile(data / "m.bin"), content);
}

// Two downloads may not write one target at the same time. The stall keeps the first one open
// after 100 of its 4000 bytes, so the second finds the target in use.
TEST_F(LauncherDownLoadTest, ASecondDownloadOfTheSameTargetIsToldDowningAndRetriesLater) {
    std::string content = Bytes(4000, 'd');
    std::string url = Serve("d.bin", content);
    server.SetFault("/d.bin", StallAfter(100));
    int first = 0, second = 0;
    LauncherDownLoad::download([&] { ++first; }, url, "d.bin", data.str(), nullptr);
    ASSERT_TRUE(Pump([&] { return server.StalledCount() == 1; }));
    LauncherDownLoad::download([&] { ++second; }, url, "d.bin", data.str(), nullptr);
    // There is no Pump between the call and this check: the refusal has to come from within
    // download() itself.
    EXPECT_TRUE(DialogShown());  // "downing" comes at once
    EXPECT_EQ(DialogText(), "下载错误\nd.bin\n 是否重试");

    server.ClearFault("/d.bin");
    // Clearing the fault helps only the requests still to come; the transfer already held has to
    // be released to finish.
    server.ReleaseStalls();
    // The first download must end before OK is pressed, or the retry would find the target still
    // in use and be refused again.
    ASSERT_TRUE(Pump([&] { return first > 0; }));
    PressOk();
    ASSERT_TRUE(Pump([&] { return second > 0; }));
    Engine::Get().RunFrames(5, 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(VornTest::ReadFile(data / "d.bin"), content);
}

// Through the callback form the refused name looks like any other failure. The dialog shows the
// name as it was given, and no request is sent for it.
TEST_F(LauncherDownLoadTest, ANameThatLeavesItsFolderEndsInTheRetryDialog) {
    std::string url = Serve("x.bin", "x");
    fs::create_directories(data / "inner");
    int done = 0;
    LauncherDownLoad::download([&] { ++done; }, url, "../x.bin", data / "inner", nullptr);
    ASSERT_TRUE(Pump([&] { return DialogShown(); }));
    EXPECT_EQ(DialogText(), "下载错误\n../x.bin\n 是否重试");
    EXPECT_FALSE(fs::exists(data / "x.bin"));
    EXPECT_EQ(server.RequestCount("/x.bin"), 0);
    EXPECT_EQ(done, 0);
}

TEST_F(LauncherDownLoadTest, TheQueueRunsItsItemsInOrder) {
    std::vector<std::string> order;
    for (std::string name : {"q1.bin", "q2.bin", "q3.bin"}) {
        LauncherDownLoad::dowmParam p;
        p.url = Serve(name, "content of " + name);
        p.name = name;
        p.dir = data.str();
        // This size is only declared and has nothing to do with the few bytes served: it feeds the
        // sum, 3 x 3000000000, which does not fit in 32 bits. The items still finish, so it is not
        // checked against the file.
        p.size = 3'000'000'000;
        // Recording the progress text inside the callback shows that the counter has already moved
        // when the item's callback runs.
        p.cb_finish = [&order, name, this] { order.push_back(name + " " + ui->progressText->text); };
        LauncherDownLoad::AddDownLoadItem(p);
    }
    EXPECT_EQ(LauncherDownLoad::GetDownLoadSize(), 9'000'000'000);
    int finished = 0;
    LauncherDownLoad::execute_down_ex_list(0, [&] { ++finished; });
    // The tip is set during the call, before the first frame runs.
    EXPECT_EQ(ui->tipText->text, "正在为您下载资源包");
    ASSERT_TRUE(Pump([&] { return finished > 0; }));
    EXPECT_EQ(order, (std::vector<std::string>{"q1.bin 1/3", "q2.bin 2/3", "q3.bin 3/3"}));
    EXPECT_EQ(ui->speed_text->text, "");
    EXPECT_FLOAT_EQ(ui->progressImg->fill(), 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(LauncherDownLoad::down_ex_list.size(), 3u);  // walked, not emptied
}

// The message of an exception from an item's callback goes to the log and the queue moves on, so a
// faulty callback cannot hold up the start of the game.
TEST_F(LauncherDownLoadTest, AnItemCallbackThatThrowsDoesNotStopTheQueue) {
    std::vector<std::string> logs;
    VornTest::CaptureLog(logs);
    for (std::string name : {"t1.bin", "t2.bin"}) {
        LauncherDownLoad::dowmParam p;
        p.url = Serve(name, "content of " + name);
        p.name = name;
        p.dir = data.str();
        p.cb_finish = [] { throw std::runtime_error("item callback failed"); };
        LauncherDownLoad::AddDownLoadItem(p);
    }
    int finished = 0;
    LauncherDownLoad::execute_down_ex_list(0, [&] { ++finished; });
    ASSERT_TRUE(Pump([&] { return finished > 0; }));
    Engine::Get().RunFrames(5, 0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(VornTest::ReadFile(data / "t2.bin"), "content of t2.bin");
    // Exactly two entries: each item's exception is logged once, and neither item's callback is
    // run again.
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "item callback failed"), 2);
}

TEST_F(LauncherDownLoadTest, AnEmptyQueueEndsAtOnce) {
    EXPECT_EQ(LauncherDownLoad::GetDownLoadSize(), 0);
    // Leftover values are put on the screen first, so the checks below prove that an empty queue
    // also sets the bar and clears the speed line.
    ui->progressImg->SetFill(0.2f);
    ui->speed_text->text = "old";
    int finished = 0;
    LauncherDownLoad::execute_down_ex_list(0, [&] { ++finished; });
    // No frame has run yet, so with nothing to download the final callback is called before
    // execute_down_ex_list returns. Callers must be ready for that.
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(ui->progressImg->fill(), 1);
    EXPECT_EQ(ui->proText->text, "100%");
    EXPECT_EQ(ui->speed_text->text, "");
    // A start index beyond the last item counts as a finished queue, and a null callback is
    // skipped.
    LauncherDownLoad::execute_down_ex_list(5, nullptr);  // past the end, without a callback
}

// Twice 2147483647 plus 2 is 4294967296, or 2 to the power of 32, which a 32-bit sum would turn
// into 0. Adding the largest 64-bit value would then overflow, so the total stays at that value
// instead of going negative.
TEST_F(LauncherDownLoadTest, SizesSumIn64BitsAndHoldAtTheLimit) {
    for (int64_t size : {int64_t{2'147'483'647}, int64_t{2'147'483'647}, int64_t{2}}) {
        LauncherDownLoad::dowmParam p;
        p.size = size;
        LauncherDownLoad::AddDownLoadItem(p);
    }
    EXPECT_EQ(LauncherDownLoad::GetDownLoadSize(), 4'294'967'296);
    LauncherDownLoad::dowmParam huge;
    huge.size = std::numeric_limits<int64_t>::max();
    LauncherDownLoad::AddDownLoadItem(huge);
    EXPECT_EQ(LauncherDownLoad::GetDownLoadSize(), std::numeric_limits<int64_t>::max());
}

// A server that answers with an error gets the request dialog, not the network one, and the
// caller's callback waits until a retry brings a good answer.
TEST_F(LauncherDownLoadTest, TheListRequestRetriesThroughItsDialogs) {
    std::string listUrl = Serve("list.json", R"({"a":1})");
    server.SetFault("/list.json", Status(500, "busy"));
    std::string got;
    LauncherDownLoad::requestHttp(listUrl, [&](HttpRequest&, HttpResponse& r) { got = r.data(); });
    ASSERT_TRUE(Pump([&] { return DialogShown(); }));
    EXPECT_EQ(ui->dialogTitleText->text, "请求错误");
    EXPECT_EQ(DialogText(), "请求错误，请重试");
    // The list is asked for with a cache header, as an old copy would hide new files from the
    // launcher.
    EXPECT_EQ(server.Requests("/list.json").at(0).header("cache-control").empty(), false);

    server.ClearFault("/list.json");
    PressOk();
    ASSERT_TRUE(Pump([&] { return !got.empty(); }));
    EXPECT_EQ(got, R"({"a":1})");
    // One failed request and one retry: pressing OK sends a single new request.
    EXPECT_EQ(server.RequestCount("/list.json"), 2);
}

TEST_F(LauncherDownLoadTest, NoAnswerAndATimeOutShowTheNetworkDialog) {
    struct Case {
        const char* name;
        // The address comes from a function so that it is made after the SetUp call in the loop.
        // That call resets the timeout to 60, so a shorter one set while the table is built would
        // be lost.
        std::function<std::string()> url;
    } cases[] = {
        {"refused", [] { return std::string("http://127.0.0.1:1/list.json"); }},
        {"timed out",
         [this] {
             LauncherDownLoad::requestTimeout = 0.2;
             // Not a single byte of the body comes, so only the timeout can end this request.
             server.SetFault("/slow.json", StallAfter(0));
             return Serve("slow.json", "{}");
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each row, otherwise the dialog of the first row would satisfy the wait
        // of the second.
        SetUp();
        bool called = false;
        LauncherDownLoad::requestHttp(c.url(), [&](HttpRequest&, HttpResponse&) { called = true; });
        ASSERT_TRUE(Pump([&] { return DialogShown(); }));
        EXPECT_EQ(ui->dialogTitleText->text, "网络错误");
        EXPECT_EQ(DialogText(), "请检查网络设置");
        // Without an answer there is nothing to hand over, so the callback is not called with an
        // empty response.
        EXPECT_FALSE(called);
    }
}

// The scripts drive the same static queue as the C++ code. The size of 5000000000 shows that
// numbers beyond 32 bits pass through the binding in both directions.
TEST_F(LauncherDownLoadTest, TheScriptsQueueItemsAndDownload) {
    Lua::LuaState lua;
    Lua::BindEngine(lua);
    BindLauncher(lua);
    BindLauncherDownLoad(lua);
    std::string url = Serve("lua.bin", "from lua");
    // The address and the folder are known only at run time, so they reach the script as globals
    // instead of being written into its text.
    lua_pushstring(lua, url.c_str());
    lua_setglobal(lua, "url");
    lua_pushstring(lua, data.str().c_str());
    lua_setglobal(lua, "dir");
    lua.DoString(R"(
        local D = host.LauncherDownLoad
        local p = D.dowmParam.New()
        p.url, p.name, p.dir, p.size = url, "lua.bin", dir, 5000000000
        p.cb_finish = function() item_done = true end
        D.AddDownLoadItem(p)
        size = D.GetDownLoadSize()
        delay = host.Launcher.delaySecond
        D.execute_down_ex_list(0, function() all_done = true end)
    )");
    lua.DoString("assert(size == 5000000000 and delay == 1)");
    // The script's callback can only be seen through its global, so each check reads it and pops
    // it again; without the pop the Lua stack would grow with every frame.
    ASSERT_TRUE(Pump([&] {
        lua_getglobal(lua, "all_done");
        bool done = lua_toboolean(lua, -1);
        lua_pop(lua, 1);
        return done;
    }));
    lua.DoString("assert(item_done)");
    EXPECT_EQ(VornTest::ReadFile(data / "lua.bin"), "from lua");
    // The queue reads back as its items, and the watchdog and the list GET are there by name.
    lua.DoString(R"(
        local list = host.LauncherDownLoad.down_ex_list
        assert(#list == 1 and list[1].name == "lua.bin" and list[1].size == 5000000000)
        host.LauncherDownLoad.Update()
        host.LauncherDownLoad.requestHttp(url, function(request, response)
            got = response.data .. " " .. request.stateName .. " " .. tostring(response.isSuccess)
        end)
    )");
    ASSERT_TRUE(Pump([&] {
        lua_getglobal(lua, "got");
        // The global is nil until the callback has run, and nil is not a string, so this also
        // serves as the test for having finished.
        bool done = lua_isstring(lua, -1);
        lua_pop(lua, 1);
        return done;
    }));
    // The second argument makes a failed assertion print the text that was received.
    lua.DoString("assert(got == 'from lua Finished true', got)");
    // Assigning a table replaces the C++ queue itself, not a copy held by the script, as the next
    // check shows.
    lua.DoString("host.LauncherDownLoad.down_ex_list = {}");
    EXPECT_TRUE(LauncherDownLoad::down_ex_list.empty());
    LauncherDownLoad::down_ex_list.clear();  // drop the Lua callbacks before the state closes
}

}  // namespace
