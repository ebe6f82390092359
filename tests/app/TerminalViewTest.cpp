// label: e2e
// The launcher's terminal view as a person sees it: the player runs without --yes in a real
// terminal (a tmux pane on a private socket); the test reads the screen and types the answers.
// A bundle missing once on the server opens the retry dialog that the typed answer closes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "engine/Digest.h"
#include "tests/testkit/HttpTestServer.h"
#include "tests/testkit/Subprocess.h"
#include "tests/testkit/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

using VornTest::Execute;
using VornTest::Result;

std::string Quote(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

int CountLines(const std::string& screen, const std::string& prefix) {
    int count = 0;
    size_t at = 0;
    while (at < screen.size()) {
        size_t end = screen.find('\n', at);
        if (end == std::string::npos) end = screen.size();
        if (screen.compare(at, prefix.size(), prefix) == 0) ++count;
        at = end + 1;
    }
    return count;
}

class TerminalViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (Execute("command -v tmux").status != 0) GTEST_SKIP() << "tmux is not installed";
        std::string demo = std::string(VORN_SOURCE_DIR) + "/examples/demo/";
        std::string oss = server.Url("");
        oss.pop_back();
        Result pack = Execute(std::string(VORN_PACK) + " package " + demo + "v1 " + (tmp / "package") +
                              " --server-url " + server.Url("online_param"));
        ASSERT_EQ(pack.status, 0) << pack.output;
        pack = Execute(std::string(VORN_PACK) + " server " + demo + "v2 " + served.str() + " --online " +
                       (tmp / "online.json") + " --oss " + oss);
        ASSERT_EQ(pack.status, 0) << pack.output;
        std::string answer = VornTest::ReadFile(tmp / "online.json");
        server.Route("POST", "/online_param", [answer](const VornServe::FileServer::Request&) {
            VornServe::FileServer::Reply r;
            r.body = answer;
            r.contentType = "application/json";
            return r;
        });
    }
    void TearDown() override {
        if (started) Tmux("kill-server");
    }

    Result Tmux(const std::string& args) { return Execute("tmux -L " + socket + " -f /dev/null " + args); }
    // The pane's whole text, history included.
    std::string Screen() { return Tmux("capture-pane -p -J -S - -t vorn").output; }
    // Reads the screen until `seen` holds or `seconds` of real time have passed.
    bool WaitFor(const std::function<bool(const std::string&)>& seen, double seconds) {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            if (seen(Screen())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return seen(Screen());
    }
    bool WaitForText(const std::string& text, double seconds) {
        return WaitFor([&](const std::string& s) { return s.find(text) != std::string::npos; }, seconds);
    }

    VornTest::TempFolder tmp, served;
    VornTest::HttpTestServer server{served.str()};
    std::string socket = "vorn-e2e-" + std::to_string(getpid());
    bool started = false;
};

TEST_F(TerminalViewTest, ThePersonAtTheTerminalSeesTheUpdateAndAnswersTheRetryDialogWithAKey) {
    const std::string bundle = "/ver/android/ver_v2_0/ab/ui/main";
    std::string bytes = VornTest::ReadFile(served / bundle.substr(1));
    VornServe::FileServer::Fault missing;
    missing.status = 404;
    missing.body = "not found";
    server.SetFault(bundle, missing);

    // The pane stays open after the player ends (cat waits on the terminal) to show its status.
    std::string player = "timeout --foreground 50 " + std::string(VORN_PLAYER) + " --package " +
                         (tmp / "package") + " --data " + (tmp / "data") + " --project " + (tmp / "project") +
                         " --platform android --quiet --seconds 25";
    std::string pane = player + "; echo \"[exit $?]\"; exec cat";
    Result start = Tmux("-u new-session -d -s vorn -x 200 -y 50 " + Quote("LC_ALL=C.UTF-8 " + pane));
    ASSERT_EQ(start.status, 0) << start.output;
    started = true;

    auto asked = [](int times) {
        return [times](const std::string& s) { return CountLines(s, "answer: y = OK") >= times; };
    };
    // The update's size, asked before anything is downloaded.
    ASSERT_TRUE(WaitFor(asked(1), 20)) << Screen();
    std::string screen = Screen();
    EXPECT_NE(screen.find("[launcher] 正在请求线上参数"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[dialog] 版本更新"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[OK: 确定] [Cancel: 取消]"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("(--yes)"), std::string::npos) << screen;
    EXPECT_EQ(server.RequestCount(bundle), 0);

    // A key that answers nothing asks again; "y" and Enter presses OK.
    ASSERT_EQ(Tmux("send-keys -t vorn x Enter").status, 0);
    ASSERT_TRUE(WaitFor(asked(2), 10)) << Screen();
    EXPECT_EQ(server.RequestCount(bundle), 0) << "the dialog is still open";
    ASSERT_EQ(Tmux("send-keys -t vorn y Enter").status, 0);

    // The missing bundle: the retry dialog, answered with Enter alone.
    ASSERT_TRUE(WaitFor(asked(3), 20)) << Screen();
    EXPECT_EQ(server.RequestCount(bundle), 1);
    // The retry is held mid-body: the progress line shows the download's speed meanwhile.
    VornServe::FileServer::Fault held;
    held.stallAfter = static_cast<int64_t>(bytes.size() / 2);
    server.SetFault(bundle, held);
    ASSERT_EQ(Tmux("send-keys -t vorn Enter").status, 0);
    bool shown = WaitFor(
        [](const std::string& s) {
            size_t line = s.rfind("[progress] ");
            return line != std::string::npos && s.find("/s", line) < s.find('\n', line);
        },
        15);
    EXPECT_TRUE(shown) << Screen();
    EXPECT_EQ(server.StalledCount(), 1);
    server.ClearFault(bundle);
    server.ReleaseStalls();

    ASSERT_TRUE(WaitForText("[game] version 2: two coins a step", 20)) << Screen();
    ASSERT_TRUE(WaitForText("[exit 0]", 35)) << Screen();
    screen = Screen();

    EXPECT_EQ(server.RequestCount(bundle), 2);
    EXPECT_EQ(VornEngine::Digest::ToHex(*VornEngine::Digest::Md5File(tmp / "data/ver_data/ab/ui/main")),
              VornEngine::Digest::ToHex(VornEngine::Digest::Md5(bytes)));

    // The download's progress is one line per stretch, updated in place (no line per step), and
    // carries the speed once there is one; the tip line names the download.
    EXPECT_NE(screen.find("[launcher] 正在为您下载资源包"), std::string::npos) << screen;
    int progressLines = CountLines(screen, "[progress] ");
    EXPECT_GE(progressLines, 1) << screen;
    EXPECT_LE(progressLines, 8) << screen;
    EXPECT_EQ(screen.find("[speed] "), std::string::npos)
        << "a terminal shows the speed on the progress line";
}

}  // namespace
