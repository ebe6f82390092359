// label: e2e
// The player killed with SIGKILL at points spread over a fresh install's hot update (downloads,
// unzips, the steps between them), then started again on the same data folder: the second run
// reaches "main" with every bundle at its listed digest and version 2's Lua tree in place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Digest.h"
#include "engine/Json.h"
#include "engine/Preferences.h"
#include "tests/testkit/HttpTestServer.h"
#include "tests/testkit/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using VornEngine::JsonValue;

// The player as a child process whose output is read line by line.
class Player {
public:
    explicit Player(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        fd_ = fds[0];
    }
    ~Player() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
        if (fd_ >= 0) close(fd_);
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The next line of output, or nothing at the end of the output or past the deadline.
    std::optional<std::string> Line(Clock::time_point deadline) {
        for (;;) {
            size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                output_ += line + "\n";
                return line;
            }
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (fd_ < 0 || left <= 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char chunk[4096];
            ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    void Signal(int signal) {
        if (pid_ > 0) kill(pid_, signal);
    }
    // The exit status, or -1 when the player did not exit normally.
    int Wait() {
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& output() const { return output_; }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string buffer_, output_;
};

int Execute(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

constexpr const char* kLauncher = "[launcher] 正在请求线上参数";
constexpr const char* kMain = "[vorn] init: root=";
constexpr const char* kGame = "[game] version 2: two coins a step";

class CrashSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string demo = std::string(VORN_SOURCE_DIR) + "/examples/demo/";
        std::string oss = server.Url("");
        oss.pop_back();
        ASSERT_EQ(Execute(std::string(VORN_PACK) + " package " + demo + "v1 " + (tmp / "package") +
                          " --server-url " + server.Url("online_param")),
                  0);
        ASSERT_EQ(Execute(std::string(VORN_PACK) + " server " + demo + "v2 " + served.str() + " --online " +
                          (tmp / "online.json") + " --oss " + oss),
                  0);
        ASSERT_EQ(Execute(std::string(VORN_PACK) + " lua " + demo + "v2/lua " + (tmp / "expected_lua")), 0);
        std::string answer = VornTest::ReadFile(tmp / "online.json");
        server.Route("POST", "/online_param", [answer](const VornServe::FileServer::Request&) {
            VornServe::FileServer::Reply r;
            r.body = answer;
            r.contentType = "application/json";
            return r;
        });
    }

    std::vector<std::string> Args(const std::string& data) {
        return {VORN_PLAYER,
                "--package",
                tmp / "package",
                "--data",
                tmp / data,
                "--project",
                tmp / (data + "_project"),
                "--platform",
                "android",
                "--yes",
                "--seconds",
                "30"};
    }

    // Runs until the first frame of "main" and quits normally; the output, or a failure.
    ::testing::AssertionResult RunToMain(const std::string& data, std::string& output) {
        Player player(Args(data));
        auto deadline = Clock::now() + std::chrono::seconds(30);
        bool main = false;
        while (auto line = player.Line(deadline)) {
            if (line->rfind(kMain, 0) == 0) main = true;
            if (main && line->rfind("[vorn] frame 1,", 0) == 0) break;
        }
        player.Signal(SIGTERM);
        while (player.Line(deadline)) {
        }
        int status = player.Wait();
        output = player.output();
        if (!main) return ::testing::AssertionFailure() << "no main:\n" << output;
        if (status != 0) return ::testing::AssertionFailure() << "status " << status << ":\n" << output;
        return ::testing::AssertionSuccess();
    }

    // Every bundle at its listed digest and version 2's Lua tree, file for file.
    void ExpectInstalled(const std::string& data, const std::string& what) {
        std::optional<JsonValue> list =
            VornEngine::Json::Parse(VornTest::ReadFile(served / "ver/android/ver_v2_0/res_list.json"));
        ASSERT_TRUE(list && list->Find("res_list"));
        for (const auto& [name, entry] : list->Find("res_list")->members())
            EXPECT_EQ(VornTest::Md5FileHex(tmp / (data + "/ver_data/ab/" + name)),
                      entry.Find("md5")->ToText())
                << what << ": " << name;
        for (const auto& e : fs::recursive_directory_iterator(tmp / "expected_lua")) {
            if (!e.is_regular_file()) continue;
            std::string rel = fs::relative(e.path(), tmp / "expected_lua").string();
            EXPECT_EQ(VornTest::Md5FileHex(tmp / (data + "/lua/" + rel)),
                      VornTest::Md5FileHex(e.path().string()))
                << what << ": " << rel;
        }
        VornEngine::Application::SetWritableDataPath(tmp / data);
        for (auto [key, value] :
             {std::pair{"local_ver", "v2_0"}, {"local_game_ver", "g2"}, {"local_config_ver", "c2"}})
            EXPECT_EQ(VornEngine::Preferences::GetString(key, "<missing>"), value) << what << ": " << key;
        VornEngine::Preferences::Close();
    }

    VornTest::TempFolder tmp, served;
    VornTest::HttpTestServer server{served.str()};
};

TEST_F(CrashSafetyTest, KilledAnywhereInTheHotUpdateTheNextRunEndsInMainWithVersionTwoInstalled) {
    // A reference run gives the lines of the update, from the launcher's first line to "main".
    std::string reference;
    ASSERT_TRUE(RunToMain("reference", reference));
    ExpectInstalled("reference", "reference");
    std::vector<std::string> lines;
    bool inUpdate = false;
    for (size_t at = 0, end; (end = reference.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string line = reference.substr(at, end - at);
        if (line.rfind(kLauncher, 0) == 0) inUpdate = true;
        if (line.rfind(kMain, 0) == 0) break;
        // Lines of progress and speed depend on timing; the data folder differs per run.
        if (inUpdate && line.rfind("[progress]", 0) != 0 && line.rfind("[speed]", 0) != 0)
            lines.push_back(line);
    }
    ASSERT_GE(lines.size(), 20u) << reference;

    // Twenty kills, each on its own data folder, all at once: the n-th at the line that came
    // n twentieths of the way through the update in the reference run.
    constexpr int kKills = 20;
    struct Kill {
        std::string at;  // the line the player was killed on
        int seen = 0;    // its occurrences until then
        bool killed = false;
        bool recovered = false;
        std::string output;
    };
    std::vector<Kill> kills(kKills);
    for (int n = 0; n < kKills; ++n) {
        size_t index = lines.size() * n / kKills;
        kills[n].at = lines[index];
        for (size_t i = 0; i <= index; ++i) kills[n].seen += lines[i] == lines[index];
    }
    std::vector<std::thread> workers;
    for (int n = 0; n < kKills; ++n) {
        workers.emplace_back([this, n, &kills] {
            Kill& k = kills[n];
            std::string data = "data" + std::to_string(n);
            {
                Player player(Args(data));
                auto deadline = Clock::now() + std::chrono::seconds(30);
                int seen = 0;
                const std::string own = tmp / data, ref = tmp / "reference";
                while (auto line = player.Line(deadline)) {
                    for (size_t at; (at = line->find(own + "/")) != std::string::npos;)
                        line->replace(at, own.size(), ref);
                    if (*line == k.at && ++seen == k.seen) {
                        player.Signal(SIGKILL);
                        k.killed = true;
                        break;
                    }
                }
                player.Wait();
            }
            k.recovered = RunToMain(data, k.output);
        });
    }
    for (std::thread& w : workers) w.join();
    for (int n = 0; n < kKills; ++n) {
        std::string what = "killed at \"" + kills[n].at + "\" (" + std::to_string(kills[n].seen) + ")";
        EXPECT_TRUE(kills[n].killed) << what;
        ASSERT_TRUE(kills[n].recovered) << what << "\n" << kills[n].output;
        EXPECT_NE(kills[n].output.find(kGame), std::string::npos) << what << "\n" << kills[n].output;
        ExpectInstalled("data" + std::to_string(n), what);
    }
}

}  // namespace
