// label: e2e
// The fresh install against nginx serving the published folder as plain files, as a game team
// would host it: the online answer is a static file at the path of the package's server
// address, answered to POST as well. nginx runs as the current user in a folder of the test.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/Digest.h"
#include "engine/Json.h"
#include "tests/testkit/Subprocess.h"
#include "tests/testkit/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using VornEngine::JsonValue;

using VornTest::Execute;
using VornTest::Result;

// A loopback port that was free a moment ago.
int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

bool Accepts(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

const char* const kNginx = "/usr/sbin/nginx";

class NginxInstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kNginx)) GTEST_SKIP() << "nginx is not installed";
        port = FreePort();
        ASSERT_NE(port, 0);
        std::string base = "http://127.0.0.1:" + std::to_string(port);
        std::string demo = std::string(VORN_SOURCE_DIR) + "/examples/demo/";
        Result pack = Execute(std::string(VORN_PACK) + " package " + demo + "v1 " + (tmp / "package") +
                              " --server-url " + base + "/online_param");
        ASSERT_EQ(pack.status, 0) << pack.output;
        pack = Execute(std::string(VORN_PACK) + " server " + demo + "v2 " + served.str() + " --online " +
                       (served / "online_param") + " --oss " + base);
        ASSERT_EQ(pack.status, 0) << pack.output;
        pack = Execute(std::string(VORN_PACK) + " lua " + demo + "v2/lua " + (tmp / "expected_lua"));
        ASSERT_EQ(pack.status, 0) << pack.output;

        fs::create_directories(tmp / "nginx/logs");
        std::string n = tmp / "nginx";
        // Everything nginx writes stays in the test's folder; one process, in the foreground.
        std::string conf = R"(daemon off;
master_process off;
pid @N/nginx.pid;
error_log @N/error.log;
events { worker_connections 64; }
http {
  access_log @N/access.log;
  client_body_temp_path @N/body;
  proxy_temp_path @N/proxy;
  fastcgi_temp_path @N/fastcgi;
  uwsgi_temp_path @N/uwsgi;
  scgi_temp_path @N/scgi;
  default_type application/octet-stream;
  types { application/json json; application/zip zip; }
  server {
    listen 127.0.0.1:@PORT;
    root @ROOT;
    location = /online_param {
      default_type application/json;
      error_page 405 =200 $uri;
    }
  }
}
)";
        for (auto [key, value] : {std::pair<std::string, std::string>{"@N", n},
                                  {"@PORT", std::to_string(port)},
                                  {"@ROOT", served.str()}})
            for (size_t at; (at = conf.find(key)) != std::string::npos;) conf.replace(at, key.size(), value);
        VornTest::WriteFile(n + "/nginx.conf", conf);
        std::string prefix = n + "/", confFile = n + "/nginx.conf", log = n + "/error.log";
        const char* argv[] = {kNginx,           "-p", prefix.c_str(), "-c",
                              confFile.c_str(), "-e", log.c_str(),    nullptr};
        ASSERT_EQ(posix_spawn(&pid, kNginx, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!Accepts(port) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(Accepts(port)) << VornTest::ReadFile(log);
    }
    void TearDown() override {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }

    VornTest::TempFolder tmp, served;
    int port = 0;
    pid_t pid = -1;
};

TEST_F(NginxInstallTest, AFreshInstallFromPlainFilesOnNginxEndsInMainWithEveryFileAsListed) {
    Result run = Execute("timeout 90 " + std::string(VORN_PLAYER) + " --package " + (tmp / "package") +
                         " --data " + (tmp / "data") + " --project " + (tmp / "project") +
                         " --platform android --yes --main-seconds 1 --seconds 60");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("[launcher] 正在为您下载资源包"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[game] version 2: two coins a step"), std::string::npos) << run.output;

    std::optional<JsonValue> list =
        VornEngine::Json::Parse(VornTest::ReadFile(served / "ver/android/ver_v2_0/res_list.json"));
    ASSERT_TRUE(list && list->Find("res_list"));
    int bundles = 0;
    for (const auto& [name, entry] : list->Find("res_list")->members()) {
        ++bundles;
        EXPECT_EQ(VornTest::Md5FileHex(tmp / ("data/ver_data/ab/" + name)), entry.Find("md5")->ToText())
            << name;
    }
    EXPECT_GE(bundles, 4);
    int sources = 0;
    for (const auto& e : fs::recursive_directory_iterator(tmp / "expected_lua")) {
        if (!e.is_regular_file()) continue;
        ++sources;
        std::string rel = fs::relative(e.path(), tmp / "expected_lua").string();
        EXPECT_EQ(VornTest::Md5FileHex(tmp / ("data/lua/" + rel)), VornTest::Md5FileHex(e.path().string()))
            << rel;
    }
    EXPECT_EQ(sources, 3);
    // The online answer was asked for with POST and answered from the file.
    std::string access = VornTest::ReadFile(tmp / "nginx/access.log");
    EXPECT_NE(access.find("\"POST /online_param HTTP/1.1\" 200"), std::string::npos) << access;
}

}  // namespace
