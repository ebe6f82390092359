// label: e2e
// Faults of the update server against the player as a subprocess (every dialog answered OK):
// each run ends in "main" with every installed file matching its listed digest (a stalled body
// too, aborted by the watchdog on the player's faster UTC clock and resumed); a discarded
// package on Android downloads the new APK and hands it to the installer, or opens the update
// address and quits. The runs of a table go side by side, each with its own folders and server.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/Digest.h"
#include "engine/Json.h"
#include "tests/testkit/HttpTestServer.h"
#include "tests/testkit/Subprocess.h"
#include "tests/testkit/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using VornEngine::JsonValue;
using VornServe::FileServer;

using VornTest::Execute;
using VornTest::Result;

std::string Md5(const std::string& bytes) {
    return VornEngine::Digest::ToHex(VornEngine::Digest::Md5(bytes));
}

// Version 1 packed as the app, version 2 published on a server of its own.
struct Site {
    Site() {
        std::string demo = std::string(VORN_SOURCE_DIR) + "/examples/demo/";
        std::string oss = server.Url("");
        oss.pop_back();
        packed = Execute(std::string(VORN_PACK) + " package " + demo + "v1 " + (tmp / "package") +
                         " --server-url " + server.Url("online_param"));
        if (packed.status != 0) return;
        packed = Execute(std::string(VORN_PACK) + " server " + demo + "v2 " + served.str() + " --online " +
                         (tmp / "online.json") + " --oss " + oss);
        if (packed.status != 0) return;
        packed = Execute(std::string(VORN_PACK) + " lua " + demo + "v2/lua " + (tmp / "expected_lua"));
        if (packed.status != 0) return;
        Answer(VornTest::ReadFile(tmp / "online.json"));
    }
    void Answer(const std::string& answer) {
        server.Route("POST", "/online_param", [answer](const FileServer::Request&) {
            FileServer::Reply r;
            r.body = answer;
            r.contentType = "application/json";
            return r;
        });
    }
    // Serves `first` for the path once, then the file as published.
    void ServeOnce(const std::string& path, std::string first) {
        std::string bytes = VornTest::ReadFile(served / path.substr(1));
        auto count = std::make_shared<int>(0);
        server.Route("GET", path, [bytes, first, count](const FileServer::Request&) {
            FileServer::Reply r;
            r.body = (*count)++ == 0 ? first : bytes;
            r.contentType = "application/octet-stream";
            return r;
        });
    }
    std::string Player(const std::string& args, int seconds) {
        return "timeout 90 " + std::string(VORN_PLAYER) + " --package " + (tmp / "package") + " --data " +
               (tmp / "data") + " --project " + (tmp / "project") + " --yes --seconds " +
               std::to_string(seconds) + " " + args;
    }

    VornTest::TempFolder tmp, served;
    FileServer server{served.str()};
    Result packed{0, ""};
};

// Every bundle of the list and every Lua file of version 2, installed with its digest.
void ExpectInstalled(Site& site) {
    std::optional<JsonValue> list =
        VornEngine::Json::Parse(VornTest::ReadFile(site.served / "ver/android/ver_v2_0/res_list.json"));
    ASSERT_TRUE(list && list->Find("res_list"));
    int bundles = 0;
    for (const auto& [name, entry] : list->Find("res_list")->members()) {
        ++bundles;
        EXPECT_EQ(VornTest::Md5FileHex(site.tmp / ("data/ver_data/ab/" + name)), entry.Find("md5")->ToText())
            << name;
    }
    EXPECT_GE(bundles, 4);
    int sources = 0;
    for (const auto& e : fs::recursive_directory_iterator(site.tmp / "expected_lua")) {
        if (!e.is_regular_file()) continue;
        ++sources;
        std::string rel = fs::relative(e.path(), site.tmp / "expected_lua").string();
        EXPECT_EQ(VornTest::Md5FileHex(site.tmp / ("data/lua/" + rel)),
                  VornTest::Md5FileHex(e.path().string()))
            << rel;
    }
    EXPECT_EQ(sources, 3);
}

constexpr const char* kBundle = "/ver/android/ver_v2_0/ab/ui/main";
constexpr const char* kCode = "/pkg/g2.zip";

TEST(ServerFaultsTest, EachFaultIsGotOverAndTheRunEndsInMainWithEveryFileAsListed) {
    struct Case {
        const char* name;
        std::function<void(Site&)> fault;
        std::function<void(Site&)> check;  // what the server saw
    } cases[] = {
        {"a bundle whose body differs from its listed digest",
         [](Site& s) {
             std::string bytes = VornTest::ReadFile(s.served / (kBundle + 1));
             bytes[bytes.size() / 2] ^= 0x5a;
             s.ServeOnce(kBundle, bytes);
         },
         [](Site& s) { EXPECT_GE(s.server.RequestCount(kBundle), 2); }},
        {"a truncated code package",
         [](Site& s) {
             std::string bytes = VornTest::ReadFile(s.served / (kCode + 1));
             s.ServeOnce(kCode, bytes.substr(0, bytes.size() / 2));
         },
         [](Site& s) { EXPECT_GE(s.server.RequestCount(kCode), 2); }},
        {"a bundle body cut mid-transfer, resumed with Range",
         [](Site& s) {
             FileServer::Fault cut;
             // The ranged answer holds the rest, which is shorter than the cut: it goes through.
             cut.cutAfter = static_cast<int64_t>(fs::file_size(s.served / (kBundle + 1)) / 2 + 1);
             s.server.SetFault(kBundle, cut);
         },
         [](Site& s) {
             std::vector<FileServer::Request> asked = s.server.Requests(kBundle);
             ASSERT_GE(asked.size(), 2u);
             int64_t cut = static_cast<int64_t>(fs::file_size(s.served / (kBundle + 1)) / 2 + 1);
             EXPECT_EQ(asked.back().header("range"), "bytes=" + std::to_string(cut) + "-");
         }},
    };
    std::vector<std::unique_ptr<Site>> sites;
    for (auto& c : cases) {
        sites.push_back(std::make_unique<Site>());
        ASSERT_EQ(sites.back()->packed.status, 0) << sites.back()->packed.output;
        c.fault(*sites.back());
    }
    std::vector<std::future<Result>> runs;
    for (auto& site : sites)
        runs.push_back(
            std::async(std::launch::async, Execute, site->Player("--platform android --main-seconds 1", 60)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        Result run = runs[i].get();
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("[game] version 2: two coins a step"), std::string::npos) << run.output;
        ExpectInstalled(*sites[i]);
        cases[i].check(*sites[i]);
    }
}

TEST(ServerFaultsTest, AStallOfMoreThanTenSecondsIsAbortedAndTheRetryResumesAndEndsInMain) {
    // The body stops past its middle and never goes on; the player's UTC clock runs 20 times as
    // fast as the wall clock, so the watchdog's ten seconds pass in half a second.
    Site site;
    ASSERT_EQ(site.packed.status, 0) << site.packed.output;
    int64_t size = static_cast<int64_t>(fs::file_size(site.served / (kBundle + 1)));
    FileServer::Fault stall;
    stall.stallAfter = size / 2 + 1;  // the ranged answer holds less: it goes through
    site.server.SetFault(kBundle, stall);
    Result run = Execute(site.Player("--platform android --utc-rate 20 --main-seconds 1", 60));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Request Aborted!"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[game] version 2: two coins a step"), std::string::npos) << run.output;
    ExpectInstalled(site);
    std::vector<FileServer::Request> asked = site.server.Requests(kBundle);
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[1].header("range"), "bytes=" + std::to_string(size / 2 + 1) + "-");
}

TEST(ServerFaultsTest, ADiscardedPackageOnAndroidInstallsTheNewApkOrOpensTheUpdateAddress) {
    const std::string apk = VornTest::RandomBytes(300000, 7);
    struct Case {
        const char* downType;
    } cases[] = {{"0"}, {"1"}};
    std::vector<std::unique_ptr<Site>> sites;
    std::vector<std::future<Result>> runs;
    for (auto& c : cases) {
        sites.push_back(std::make_unique<Site>());
        Site& s = *sites.back();
        ASSERT_EQ(s.packed.status, 0) << s.packed.output;
        std::optional<JsonValue> answer = VornEngine::Json::Parse(VornTest::ReadFile(s.tmp / "online.json"));
        ASSERT_TRUE(answer && answer->isObject() && answer->Find("data"));
        JsonValue data = *answer->Find("data");
        data.Set("is_discard", static_cast<int64_t>(1));
        data.Set("apk_ver", std::string("2.apk"));
        data.Set("apk_down_type", std::string(c.downType));
        data.Set("update_url", std::string("https://example.com/vorn/update"));
        answer->Set("data", data);
        s.Answer(VornEngine::Json::Write(*answer));
        VornTest::WriteFile(s.served / "apk/2.apk", apk);
        VornTest::WriteFile(s.tmp / "activity.json",
                            R"({"answers": {"CommonInterface": "isinit", "InstallApk": null}})");
        runs.push_back(
            std::async(std::launch::async, Execute,
                       s.Player("--platform android --activity " + (s.tmp / "activity.json"), 10)));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string("apk_down_type ") + cases[i].downType);
        Site& s = *sites[i];
        Result run = runs[i].get();
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("[vorn] init: root="), std::string::npos) << "main never starts";
        if (std::string(cases[i].downType) == "0") {
            EXPECT_EQ(VornTest::Md5FileHex(s.tmp / "data/apk/2.apk"), Md5(apk));
            EXPECT_NE(run.output.find("activity call: InstallApk(1 arguments)"), std::string::npos)
                << run.output;
            EXPECT_NE(run.output.find("apk保存地址" + (s.tmp / "data/apk")), std::string::npos) << run.output;
            EXPECT_EQ(s.server.RequestCount("/apk/2.apk"), 1);
        } else {
            EXPECT_NE(run.output.find("open url: https://example.com/vorn/update"), std::string::npos)
                << run.output;
            EXPECT_EQ(s.server.RequestCount("/apk/2.apk"), 0);
        }
    }
}

}  // namespace
