// label: integration
// The patcher's downloads and unpacking against the test server: the speed line, the gate after
// a bad file, a failing download retried (one completion, one unpack), staging order, leftovers
// in the staging folder, an archive that never unpacks, durable batched records, and a restart
// after the downloads.
#include <gtest/gtest.h>

#include <algorithm>

#include "launcher/Language_config.h"
#include "launcher/LauncherPatchStaging.h"
#include "tests/launcher/LauncherPatchFixture.h"

using namespace VornEngine;
using namespace VornTest;
namespace fs = std::filesystem;

namespace {

class LauncherPatchDownloadTest : public LauncherPatchFixture {
protected:
    std::string Lua(const std::string& rel) { return ReadFile(LauncherTool::dst_lua + "/" + rel); }
};

TEST(LauncherPatchSpeedLine, TotalSpeedAndRemainingTime) {
    struct Case {
        int64_t size;
        float received, speed;
        const char* line;
    } cases[] = {
        {3145728, 1048576, 524288, "本次下载 3.00mb,速度 512.00kb/s 剩余时间 0分4秒"},
        {1048576, 0, 1024, "本次下载 1.00mb,速度 1.00kb/s 剩余时间 17分4秒"},
        {2048, 1024, 100.7f, "本次下载 2.00kb,速度 100b/s 剩余时间 0分10秒"},
        // No defined remaining time.
        {3145728, 1048576, 0, "本次下载 3.00mb,速度 0b/s 剩余时间 0分0秒"},
        {0, 5000, 1000, "本次下载 0b,速度 1000b/s 剩余时间 0分0秒"},
        {0, 0, 0, "本次下载 0b,速度 0b/s 剩余时间 0分0秒"},
    };
    for (const Case& c : cases) EXPECT_EQ(LauncherPatch::SpeedLine(c.size, c.received, c.speed), c.line);
}

TEST_F(LauncherPatchDownloadTest, AListOfZeroSizesShowsAFullBar) {
    ServeBundles({{"empty", ""}});
    Serve("oss/ver/android/ver_v1_0/res_list.json",
          R"({"res_list":{"empty":{"md5":")" + Md5Of("") + R"(","size":0}}})");
    ServePackages("hotzip/c1", {});
    auto r = Drive();
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), PatchResult::Passed);
    EXPECT_EQ(ui->proText->text, "100%");
    EXPECT_EQ(Pref("empty"), Md5Of(""));
}

TEST_F(LauncherPatchDownloadTest, TheBarIsFullOnceTheLastArchiveIsUnpacked) {
    ServeBundles({});
    ServePackages("hotzip/c1", {{"a", ZipOf({{"config/a.lua", "A"}})}, {"b", ZipOf({{"config/b.lua", "B"}})}},
                  "config/");
    auto r = Drive();
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), PatchResult::Passed);
    EXPECT_EQ(Lua("config/b.lua"), "B");
    EXPECT_EQ(ui->proText->text, "100%") << "the last archive's progress was left showing";
}

TEST_F(LauncherPatchDownloadTest, TheGateOffersTheCheckAgainAfterOneBadBundleAndPassesTheSecondPass) {
    ServeBundles({{"b1", "one"}, {"b2", "two"}});
    Serve("oss/ver/android/ver_v1_0/ab/b2", "corrupt");  // listed with the digest of "two"
    ServePackages("hotzip/c1", {});
    onDialog = [this](const Shown& d) {
        if (d.title == Language_config::down_err) Serve("oss/ver/android/ver_v1_0/ab/b2", "two");
    };
    Launcher_param::ignore_down_verify = true;  // never switches off the patcher's own check
    auto r = Drive();
    Launcher_param::ignore_down_verify = false;
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), PatchResult::Passed);
    EXPECT_EQ(Dialogs(Language_config::down_err), 1);
    EXPECT_EQ(Dialogs(Language_config::titleTextUpdatePackage), 2);
    // The second pass starts afresh: only b2 is in its list.
    EXPECT_EQ(dialogs.front().content, "有新版本需要更新，本次更新大小为6b,建议使用WIFI网络");
    EXPECT_EQ(dialogs.back().content, "有新版本需要更新，本次更新大小为3b,建议使用WIFI网络");
    for (const auto& d : dialogs)
        if (d.title == Language_config::down_err) {
            EXPECT_EQ(d.content, Language_config::erro_down_md5TextTip);
        }
    EXPECT_EQ(Logged("md5比对有问题需要重新检测"), 1);
    EXPECT_EQ(Logged("ab文件有误，名字：b2md5:" + Md5Of("two") + "本地md5：" + Md5Of("corrupt")), 1);
    // b1 was current in the second pass; b2 was fetched twice.
    EXPECT_EQ(server.RequestCount("/oss/ver/android/ver_v1_0/ab/b1"), 1);
    EXPECT_EQ(server.RequestCount("/oss/ver/android/ver_v1_0/ab/b2"), 2);
    EXPECT_EQ(Pref("b2"), Md5Of("two"));
    EXPECT_TRUE(LauncherPatch::is_check_all);
    EXPECT_EQ(Pref("first_check_ab"), "1");
}

TEST_F(LauncherPatchDownloadTest, ADownloadThatFailsTwiceCompletesOnceAndUnpacksOnce) {
    ServeBundles({});
    std::string a = ZipOf({{"config/a.lua", "A"}});
    ServePackages("hotzip/c1", {{"a", a}}, "config/");
    HttpTestServer::Fault notFound;
    notFound.status = 404;
    server.SetFault("/oss/hotzip/c1/config/a.zip", notFound);
    int retries = 0;
    onDialog = [&](const Shown& d) {
        if (d.title == Language_config::titleTextNetworkError && ++retries == 2)
            server.ClearFault("/oss/hotzip/c1/config/a.zip");
    };
    auto r = Drive();
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), PatchResult::Passed);
    EXPECT_EQ(retries, 2);
    EXPECT_EQ(server.RequestCount("/oss/hotzip/c1/config/a.zip"), 3);
    std::string zip = LauncherTool::dst_lua_zip + "/a.zip";
    EXPECT_EQ(Logged("开始解压" + zip), 1);
    EXPECT_EQ(Logged("需要下载的：" + server.Url("oss/hotzip/c1/config/a.zip")), 1);
    EXPECT_EQ(Lua("config/a.lua"), "A");
    EXPECT_EQ(Pref("a"), Md5Of(a));
    EXPECT_EQ(Pref("is_check_dst_lua_zip"), "1");
}

TEST_F(LauncherPatchDownloadTest, TheArchiveStagedLaterWinsAFileBothWrite) {
    ServeBundles({});
    // List order, not name order: "zz" is staged first, "aa" after it.
    std::string zz = ZipOf({{"config/x.lua", "from zz"}}), aa = ZipOf({{"config/x.lua", "from aa"}});
    ServePackages("hotzip/c1", {{"zz", zz}, {"aa", aa}}, "config/");
    auto r = Drive();
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(Lua("config/x.lua"), "from aa");
    // A second pass unpacks them again, in the same order.
    auto again = Drive();
    ASSERT_TRUE(again->isDone());
    EXPECT_EQ(Lua("config/x.lua"), "from aa");
    std::vector<std::string> order = LauncherPatch::AllZipFileInfo();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(fs::path(order[0]).filename(), "zz.zip");
}

TEST_F(LauncherPatchDownloadTest, ArchivesStagedWithoutTheIndexGoByTimeThenName) {
    ServeBundles({});
    ServePackages("hotzip/c1", {});
    std::string dir = LauncherTool::dst_lua_zip;
    WriteFile(dir + "/b.zip", ZipOf({{"config/y.lua", "from b"}}));
    WriteFile(dir + "/a.zip", ZipOf({{"config/y.lua", "from a"}}));
    WriteFile(dir + "/c.zip", ZipOf({{"config/y.lua", "from c"}}));
    auto now = fs::file_time_type::clock::now();
    fs::last_write_time(dir + "/b.zip", now - std::chrono::hours(2));
    fs::last_write_time(dir + "/a.zip", now - std::chrono::hours(1));
    fs::last_write_time(dir + "/c.zip", now - std::chrono::hours(1));
    auto r = Drive();
    ASSERT_TRUE(r->isDone());
    // b first (oldest), then a and c at one time by name: c last.
    EXPECT_EQ(Lua("config/y.lua"), "from c");
}

TEST_F(LauncherPatchDownloadTest, LeftoversInTheStagingFolderAreRemovedNotUnpacked) {
    ServeBundles({});
    ServePackages("hotzip/c1", {});
    std::string dir = LauncherTool::dst_lua_zip;
    WriteFile(dir + "/p.zip.temp", "partial");
    WriteFile(dir + "/folder.zip/inner.lua", "x");
    WriteFile(dir + "/good.zip", ZipOf({{"config/g.lua", "G"}}));
    auto r = Drive();
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), PatchResult::Passed);
    EXPECT_FALSE(fs::exists(dir + "/p.zip.temp"));
    EXPECT_FALSE(fs::exists(dir + "/folder.zip"));
    EXPECT_EQ(Lua("config/g.lua"), "G");
    EXPECT_EQ(Dialogs(Language_config::down_err), 0);
}

TEST_F(LauncherPatchDownloadTest, AnArchiveThatNeverUnpacksIsTriedABoundedNumberOfTimes) {
    ServeBundles({});
    std::string broken = "PK this is no archive";
    ServePackages("hotzip/c1", {{"bad", broken}}, "config/");
    Preferences::SetString("bad", "old digest");
    onDialog = [this](const Shown& d) { stopAnswering = d.title == Language_config::down_err; };
    auto r = Drive();
    EXPECT_FALSE(r->isDone());
    std::string zip = LauncherTool::dst_lua_zip + "/bad.zip";
    EXPECT_EQ(Logged("解压压缩包有误" + zip), LauncherPatch::kUnzipAttempts);
    EXPECT_EQ(Dialogs(Language_config::down_err), 1);
    EXPECT_FALSE(fs::exists(zip));
    EXPECT_FALSE(Preferences::HasKey("bad"));
    EXPECT_FALSE(LauncherPatch::is_check_all);
    // OK on the gate fetches it again.
    stopAnswering = false;
    onDialog = [this](const Shown& d) { stopAnswering = d.title == Language_config::down_err; };
    ui->onOKClicked();
    Engine::Get().Step(0);
    Answer(r, 4);
    EXPECT_EQ(server.RequestCount("/oss/hotzip/c1/config/bad.zip"), 2);
}

TEST_F(LauncherPatchDownloadTest, AnArchiveThatFailsItsDigestIsDeletedAndNeverUnpacked) {
    ServeBundles({});
    std::string good = ZipOf({{"config/d.lua", "good"}});
    ServePackages("hotzip/c1", {{"d", good}}, "config/");
    Serve("oss/hotzip/c1/config/d.zip", ZipOf({{"config/d.lua", "tampered"}}));
    onDialog = [this](const Shown& d) { stopAnswering = d.title == Language_config::down_err; };
    auto r = Drive();
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(Dialogs(Language_config::down_err), 1);
    EXPECT_FALSE(fs::exists(LauncherTool::dst_lua + "/config/d.lua"));
    EXPECT_FALSE(fs::exists(LauncherTool::dst_lua_zip + "/d.zip"));
    EXPECT_EQ(Pref("d"), "");
}

TEST_F(LauncherPatchDownloadTest, PackageDigestsAreRecordedOnlyOnceUnpackedAndInOneBatch) {
    std::vector<std::pair<std::string, std::string>> bundles;
    for (int i = 0; i < 40; ++i) bundles.emplace_back("b" + std::to_string(i), std::string(100 + i, 'x'));
    ServeBundles(bundles);
    std::string c = ZipOf({{"config/c.lua", "C"}});
    ServePackages("hotzip/c1", {{"c", c}}, "config/");
    bool seenBeforeUnpack = false;
    std::string atUnpack;
    int sub = Log::Subscribe([&](const std::string& m, const std::string&, LogType) {
        if (m == "开始检查下载下来的代码包" && !seenBeforeUnpack) {
            seenBeforeUnpack = true;
            atUnpack = Preferences::GetString("c");
        }
    });
    size_t syncs = LauncherPatchRecord::Syncs();
    auto r = Drive();
    Log::Unsubscribe(sub);
    ASSERT_TRUE(r->isDone());
    EXPECT_TRUE(seenBeforeUnpack);
    EXPECT_EQ(atUnpack, "");  // downloaded and verified, not yet installed
    EXPECT_EQ(Pref("c"), Md5Of(c));
    for (const auto& [name, content] : bundles) EXPECT_EQ(Pref(name), Md5Of(content));
    // Forty bundles, then one package: one sync for the download run (the clock stands still)
    // and one for the unpacked package.
    EXPECT_EQ(LauncherPatchRecord::Syncs() - syncs, 2u);
}

TEST_F(LauncherPatchDownloadTest, TheDownloadsOfAListGoOnInsideAFramesPollNotAFrameEach) {
    std::vector<std::pair<std::string, std::string>> bundles;
    for (int i = 0; i < 30; ++i) bundles.emplace_back("b" + std::to_string(i), std::string(2000 + i, 'y'));
    ServeBundles(bundles);
    ServePackages("hotzip/c1", {});
    std::vector<int64_t> frames;  // the frame each download ended in
    int sub = Log::Subscribe([&](const std::string& m, const std::string&, LogType) {
        if (m.rfind("download success:", 0) == 0) frames.push_back(Engine::Get().frameCount());
    });
    HttpClient::SetPollBudget(5.0);
    auto r = Drive();
    HttpClient::SetPollBudget(std::nullopt);
    Log::Unsubscribe(sub);
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), PatchResult::Passed);
    ASSERT_EQ(frames.size(), bundles.size());
    // How many share a frame depends on how fast the server answers; one a frame is the fault.
    size_t distinct = std::unique(frames.begin(), frames.end()) - frames.begin();
    EXPECT_LT(distinct, bundles.size()) << "each download waited for a frame of its own";
    for (const auto& [name, content] : bundles) EXPECT_EQ(Pref(name), Md5Of(content)) << name;
}

TEST_F(LauncherPatchDownloadTest, NotNewCheckWithARestartAfterTheDownloadsStillInstallsTheUpdate) {
    ServeBundles({});
    std::string n = ZipOf({{"config/n.lua", "N"}});
    ServePackages("hotzip/c1", {{"n", n}}, "config/");
    SetData(R"({"not_new_check":1})");
    Preferences::SetString("is_check_dst_lua_zip", "1");
    Preferences::Save();
    auto r = LauncherPatch::Run();
    // Up to the end of the downloads: the archive staged and verified.
    for (int answered = 0; answered < 3 && !r->isDone(); ++answered) {
        ASSERT_TRUE(StepUntil(
            [&] {
                auto staged = LauncherPatchStaging(LauncherTool::dst_lua_zip).Find("n.zip");
                return ui->isShowDialog() || (staged && staged->verified);
            },
            20, 0.1f));
        if (!ui->isShowDialog()) break;
        ui->onOKClicked();
        Engine::Get().Step(0);
    }
    EXPECT_EQ(Pref("is_check_dst_lua_zip"), "1");  // the flag stayed during the downloads
    // The process ends here; the next start clears the staging folder, as the flag says.
    HttpClient::AbortAll();
    WorkerThreads::JoinAll();
    Engine::Reset();
    LauncherPatchRecord::DropPending();
    Preferences::Close();
    fs::remove_all(LauncherTool::dst_lua_zip);
    fs::remove_all(LauncherTool::dst_lua + "/config");
    StartLauncher();
    EXPECT_EQ(Pref("n"), "");
    auto again = Drive();
    ASSERT_TRUE(again->isDone());
    EXPECT_EQ(again->result(), PatchResult::Passed);
    EXPECT_EQ(server.RequestCount("/oss/hotzip/c1/config/n.zip"), 2);
    EXPECT_EQ(Lua("config/n.lua"), "N");
    EXPECT_EQ(Pref("n"), Md5Of(n));
}

TEST_F(LauncherPatchDownloadTest, CancelOnTheSizeDialogQuits) {
    ServeBundles({{"q", "q"}});
    ServePackages("hotzip/c1", {});
    auto r = LauncherPatch::Run();
    ASSERT_TRUE(StepUntil([&] { return ui->isShowDialog(); }, 20, 0.1f));
    EXPECT_EQ(ui->dialogContentText->text, "有新版本需要更新，本次更新大小为1b,建议使用WIFI网络");
    ui->onCancelClicked();
    ASSERT_TRUE(StepUntil([&] { return r->isDone(); }, 5, 0.1f));
    EXPECT_EQ(r->result(), PatchResult::Quit);
    EXPECT_EQ(server.RequestCount("/oss/ver/android/ver_v1_0/ab/q"), 0);
}

}  // namespace
