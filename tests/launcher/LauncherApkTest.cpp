// label: integration
// The package update: where "update_package" goes per platform and download type, the download
// into "/apk" with its cleanup, resumption and reuse, the install dialog that comes back, and the
// refusal of a version that is not a plain file name.
#include <filesystem>

#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "launcher/LauncherApk.h"
#include "launcher/LauncherBindings.h"
#include "tests/launcher/LauncherPhaseFixture.h"

using namespace VornEngine;
namespace fs = std::filesystem;

namespace {

class LauncherApkTest : public VornTest::LauncherPhaseFixture {
protected:
    void SetUp() override {
        LauncherPhaseFixture::SetUp();
        Online("oss_path", server.Url("oss"));
        Online("update_url", "https://store.example/app");
    }
    std::string ApkDir() const { return data / "apk"; }
    void ServeApk(const std::string& ver, const std::string& content) {
        VornTest::WriteFile(served / ("oss/apk/" + ver), content);
    }
};

TEST_F(LauncherApkTest, UpdatePackageDownloadsOnlyOnAndroidWithTypeZero) {
    struct Case {
        const char* name;
        const char* type;
        PlatformKind platform;
        bool downloads;
    } cases[] = {
        {"type 0 on iOS opens the address", "0", PlatformKind::Ios, false},
        {"type 1 on Android opens the address", "1", PlatformKind::Android, false},
        {"type 0 on Android downloads", "0", PlatformKind::Android, true},
        {"type 0 on a desktop downloads", "0", PlatformKind::Desktop, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Application::SetPlatform(c.platform);
        Online("apk_down_type", c.type);
        Online("apk_ver", "v2.apk");
        ServeApk("v2.apk", "package");
        launcher->update_package();
        if (c.downloads) {
            ASSERT_TRUE(Run([&] { return DialogShown(); }));
            EXPECT_TRUE(Application::openedUrls().empty());
            EXPECT_FALSE(Application::isQuitting());
        } else {
            EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{"https://store.example/app"});
            EXPECT_TRUE(Application::isQuitting());
            EXPECT_EQ(server.RequestCount("/oss/apk/v2.apk"), 0);
        }
    }
}

TEST_F(LauncherApkTest, TheDownloadIsNamedAsTheVersionAndTheInstallDialogComesBack) {
    auto activity = Android();
    activity->SetAnswer("InstallApk", nullptr);
    Online("apk_down_type", "0");
    Online("apk_ver", "game_1.2.3");
    ServeApk("game_1.2.3", "the new package");
    launcher->update_package();
    ASSERT_TRUE(Run([&] { return DialogShown(); }));
    EXPECT_TRUE(Logged("apk保存地址" + ApkDir()));
    EXPECT_TRUE(Logged("apk下载地址" + server.Url("oss") + "/apk/game_1.2.3"));
    EXPECT_TRUE(Logged("创建文件夹"));
    EXPECT_EQ(server.RequestCount("/oss/apk/game_1.2.3"), 1);
    EXPECT_EQ(VornTest::ReadFile(ApkDir() + "/game_1.2.3"), "the new package");
    EXPECT_EQ(DialogTitle(), "提示");
    EXPECT_EQ(DialogText(), "game_1.2.3 下载成功,是否开始安装?");
    EXPECT_TRUE(CancelOffered());

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        PressOk();
        ASSERT_TRUE(Run([&] { return DialogShown(); }));  // the player came back from the installer
        ASSERT_EQ(activity->calls().size(), static_cast<size_t>(round));
        EXPECT_EQ(activity->calls().back().method, "InstallApk");
        EXPECT_EQ(std::get<std::string>(activity->calls().back().args.at(0)), ApkDir() + "/game_1.2.3");
    }
    PressCancel();
    EXPECT_TRUE(Run([] { return Application::isQuitting(); }));
}

TEST_F(LauncherApkTest, TheFolderKeepsOnlyTheCurrentVersionAndItsPartialDownload) {
    Android()->SetAnswer("InstallApk", nullptr);
    Online("apk_down_type", "0");
    Online("apk_ver", "v3");
    struct Case {
        const char* name;
        bool complete;  // the current version's file is already there
    } cases[] = {{"a complete file is used again", true}, {"a partial download is resumed", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(ApkDir());
        server.ResetCounts();
        std::string content = VornTest::RandomBytes(200'000, 7);
        ServeApk("v3", content);
        VornTest::WriteFile(ApkDir() + "/v2", "old");
        VornTest::WriteFile(ApkDir() + "/left/over", "a folder");
        if (c.complete)
            VornTest::WriteFile(ApkDir() + "/v3", content);
        else
            VornTest::WriteFile(ApkDir() + "/v3.temp", content.substr(0, 50'000));
        launcher->update_package();
        ASSERT_TRUE(Run([&] { return DialogShown(); }));
        EXPECT_FALSE(fs::exists(ApkDir() + "/v2"));
        EXPECT_FALSE(fs::exists(ApkDir() + "/left"));
        EXPECT_TRUE(Logged("删除文件v2"));
        EXPECT_EQ(VornTest::ReadFile(ApkDir() + "/v3"), content);
        if (c.complete) {
            EXPECT_EQ(server.RequestCount("/oss/apk/v3"), 0);
        } else {
            ASSERT_EQ(server.RequestCount("/oss/apk/v3"), 1);
            EXPECT_EQ(server.Requests("/oss/apk/v3")[0].header("range"), "bytes=50000-");
        }
        PressCancel();
    }
}

TEST_F(LauncherApkTest, AVersionThatIsNotAPlainFileNameIsRefused) {
    for (const char* ver : {"../evil", "a/b", "", "..", "v 1", "v1?x=1", "C:x"}) {
        SCOPED_TRACE(ver);
        TearDown();
        SetUp();
        Android();
        Online("apk_down_type", "0");
        Online("apk_ver", ver);
        launcher->update_package();
        ASSERT_TRUE(Run([&] { return DialogShown(); }));
        EXPECT_EQ(DialogTitle(), "提示");
        EXPECT_FALSE(CancelOffered());
        EXPECT_FALSE(fs::exists(ApkDir()));
        EXPECT_FALSE(Application::isQuitting());
        PressOk();
        EXPECT_TRUE(Run([] { return Application::isQuitting(); }));
    }
}

TEST_F(LauncherApkTest, LuaReachesTheUpdate) {
    Online("apk_down_type", "1");
    Lua::LuaState lua;
    Lua::BindEngine(lua);
    BindLauncher(lua);
    BindLauncherApk(lua);
    Lua::Push(lua, launcher);
    lua_setglobal(lua, "launcher");
    lua.DoString("launcher:update_package()");
    EXPECT_TRUE(Application::isQuitting());
    lua.DoString("local apk = host.LauncherApk.New() assert(apk.down_apk)");
}

}  // namespace
