// label: integration
// The whole bundle package and the chain of the packaged content phase: the decision, the size
// list and its dialogs, the download with resumption across a restart, partial files of another
// version, the three platform branches of the unpacking, a failed unpack, the chain's log order
// and a repair-mode second pass in the same process.
#include <filesystem>

#include "engine/UtcClock.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "launcher/LauncherBindings.h"
#include "launcher/LauncherLocalRes.h"
#include "launcher/LauncherObb.h"
#include "launcher/Param_config.h"
#include "launcher/PreferenceKeys.h"
#include "tests/launcher/LauncherPhaseFixture.h"
#include "tests/testkit/LogCapture.h"

using namespace VornEngine;
namespace fs = std::filesystem;
using End = LauncherLocalRes::StepEnd;
using Fault = VornTest::HttpTestServer::Fault;

namespace {

class LauncherLocalResPackageTest : public VornTest::LauncherPhaseFixture {
protected:
    void SetUp() override {
        LauncherPhaseFixture::SetUp();
        Configure();
        std::vector<VornTest::ZipTestEntry> entries;
        for (int i = 0; i < 20; ++i)
            entries.push_back({"b" + std::to_string(i) + ".ab", VornTest::RandomBytes(40'000, i), true});
        archive = VornTest::LibZip(entries);
        ServeArchive(std::string(archive.begin(), archive.end()));
        ServeList(R"({"size":)" + std::to_string(archive.size()) + "}");
    }
    // What a launcher start sets up before the phase.
    void Configure() {
        LauncherTool::Init();
        LauncherLocalRes::ResetPass();
        Online("oss_path", server.Url("oss"));
        Online("big_package_ver", "7");
        LauncherObb::obb_state = "no_obb";
        Param_config::big_package_ver = "1";
    }
    void ServeArchive(const std::string& bytes) {
        VornTest::WriteFile(served / "oss/package/android/7/ab.zip", bytes);
    }
    void ServeList(const std::string& text) {
        VornTest::WriteFile(served / "oss/package/android/7/zip_list.json", text);
    }
    std::string In(const std::string& name) const { return LauncherTool::dst_package + "/" + name; }
    int ListRequests() const { return server.RequestCount("/oss/package/android/7/zip_list.json"); }
    std::vector<VornTest::HttpTestServer::Request> ArchiveRequests() const {
        return server.Requests("/oss/package/android/7/ab.zip");
    }
    std::string SizeDialog(int64_t bytes) const {
        return "有新版本需要更新\n本次更新大小为" + LauncherTool::number_format(bytes) + "\n建议使用WIFI网络";
    }
    // Starts the step; `end` holds how it ended (a member: the step may end at the tear-down).
    void Step() {
        end.reset();
        LauncherLocalRes::BigPackageStep()->OnResult([this](End e) { end = e; });
    }
    std::optional<End> end;
    bool Installed() const { return fs::exists(LauncherTool::dst_ab + "/b19.ab"); }

    VirtualUtcClock clock{638'000'000'000'000'000};
    std::vector<uint8_t> archive;
};

TEST_F(LauncherLocalResPackageTest, TheDownloadIsAskedForOnlyWhenEveryRuleWantsIt) {
    struct Case {
        const char* name;
        const char* installed;  // "local_big_pack_ver"; null: missing
        std::optional<std::string> obb;
        const char* packaged;
        bool asks;
    } cases[] = {
        {"a first start without an OBB", nullptr, "no_obb", "1", true},
        {"another version installed", "6", "no_obb", "1", true},
        {"the version installed", "7", "no_obb", "1", false},
        {"an OBB supplied the bundles", nullptr, "obb_finish", "1", false},
        {"the OBB phase did not run", nullptr, std::nullopt, "1", false},
        {"the app was built with that package", nullptr, "no_obb", "7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        server.ResetCounts();
        if (c.installed) Preferences::SetString(PreferenceKeys::local_big_pack_ver, c.installed);
        LauncherObb::obb_state = c.obb;
        Param_config::big_package_ver = c.packaged;
        Step();
        ASSERT_TRUE(Run([&] { return end.has_value() || DialogShown(); }));
        EXPECT_EQ(ListRequests(), c.asks ? 1 : 0);
        EXPECT_EQ(DialogShown(), c.asks);
        if (!c.asks) {
            EXPECT_EQ(end, End::Done);
            EXPECT_EQ(Pref(PreferenceKeys::local_big_pack_ver), c.installed ? c.installed : "<missing>");
        }
    }
}

TEST_F(LauncherLocalResPackageTest, ThePackageIsDownloadedUnpackedAndRecordedOnEveryPlatform) {
    struct Case {
        PlatformKind platform;
        const char* segment;
        const char* line;  // logged after the unpack
    } cases[] = {
        {PlatformKind::Android, "android", "111111111111###########################"},
        {PlatformKind::Desktop, "android", "###########################"},
        {PlatformKind::Ios, "ios", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Application::PlatformName(c.platform));
        TearDown();
        SetUp();
        Application::SetPlatform(c.platform);
        std::string dir = std::string("oss/package/") + c.segment + "/7/";
        VornTest::WriteFile(served / (dir + "ab.zip"), std::string(archive.begin(), archive.end()));
        VornTest::WriteFile(served / (dir + "zip_list.json"),
                            R"({"size":)" + std::to_string(archive.size()) + "}");
        Step();
        ASSERT_TRUE(Run([&] { return DialogShown(); }));
        EXPECT_EQ(DialogTitle(), "版本更新");
        EXPECT_EQ(DialogText(), SizeDialog(static_cast<int64_t>(archive.size())));
        EXPECT_TRUE(Logged("获取当前版本更新大小"));
        EXPECT_TRUE(Logged("整包大小:" + LauncherTool::number_format(static_cast<int64_t>(archive.size()))));
        EXPECT_TRUE(Logged("http_finish originalRequest.State = Finished response.IsSuccess = True"));
        EXPECT_EQ(Launcher_param::res_packagelist, R"({"size":)" + std::to_string(archive.size()) + "}");
        PressOk();
        ASSERT_TRUE(Run([&] { return end.has_value(); }));
        EXPECT_EQ(end, End::Done);
        EXPECT_TRUE(Installed());
        EXPECT_EQ(Pref(PreferenceKeys::local_big_pack_ver), "7");
        EXPECT_FALSE(fs::exists(LauncherTool::dst_package));
        EXPECT_TRUE(fs::is_directory(LauncherTool::dst_ab_zip));
        if (c.line) {
            EXPECT_TRUE(Logged(c.line));
        } else {
            EXPECT_EQ(ui->tipText->text, "正在拷贝资源(此过程不消耗任何流量)");
        }
        EXPECT_EQ(LoggedOf({"delete_pack_pre", "delete_pack"}),
                  (std::vector<std::string>{"delete_pack_pre", "delete_pack"}));
        EXPECT_TRUE(LauncherDownLoad::down_ex_list.empty());
    }
}

TEST_F(LauncherLocalResPackageTest, AnInterruptedDownloadResumesAfterARestart) {
    Fault stall;
    stall.stallAfter = static_cast<int64_t>(archive.size()) * 3 / 4;
    server.SetFault("/oss/package/android/7/ab.zip", stall);
    Step();
    ASSERT_TRUE(Run([&] { return DialogShown(); }));
    PressOk();
    ASSERT_TRUE(Run([&] {
        std::error_code ec;
        return server.StalledCount() == 1 && fs::file_size(In("ab.zip.temp"), ec) > 0 && !ec;
    }));

    // The process ends; the next start finds the partial file.
    HttpClient::AbortAll();
    server.ClearFaults();
    server.ReleaseStalls();
    Engine::Reset();
    VornTest::CaptureLog(logs);
    StartLauncher();
    Configure();
    const auto half = static_cast<int64_t>(fs::file_size(In("ab.zip.temp")));
    ASSERT_LT(half, static_cast<int64_t>(archive.size()));
    Step();
    ASSERT_TRUE(Run([&] { return DialogShown(); }));
    EXPECT_EQ(DialogText(), SizeDialog(static_cast<int64_t>(archive.size()) - half));
    PressOk();
    ASSERT_TRUE(Run([&] { return end.has_value(); }));
    ASSERT_EQ(ArchiveRequests().size(), 2u);
    EXPECT_EQ(ArchiveRequests()[1].header("range"), "bytes=" + std::to_string(half) + "-");
    EXPECT_TRUE(Installed());
    EXPECT_EQ(Pref(PreferenceKeys::local_big_pack_ver), "7");
}

TEST_F(LauncherLocalResPackageTest, PartialFilesThatDoNotBelongAreDeletedAndTheDownloadStartsOver) {
    const auto size = static_cast<int64_t>(archive.size());
    struct Case {
        const char* name;
        const char* version;  // the version file beside the partial; null: none
        int64_t partial;
    } cases[] = {
        {"a partial of another version", "6", 1000},
        {"a partial without a version", nullptr, 1000},
        {"a partial as large as the package", "7", size},
        {"a partial larger than the package", "7", size + 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        VornTest::WriteFile(In("ab.zip.temp"), VornTest::RandomBytes(static_cast<size_t>(c.partial), 3));
        if (c.version) VornTest::WriteFile(In(LauncherLocalRes::kPackageVersionFile), c.version);
        Step();
        ASSERT_TRUE(Run([&] { return DialogShown(); }));
        EXPECT_EQ(DialogText(), SizeDialog(size));
        PressOk();
        ASSERT_TRUE(Run([&] { return end.has_value(); }));
        ASSERT_EQ(ArchiveRequests().size(), 1u);
        EXPECT_EQ(ArchiveRequests()[0].header("range"), "");
        EXPECT_TRUE(Installed());
    }
}

TEST_F(LauncherLocalResPackageTest, AnArchiveInTheFolderIsInstalledOnlyForItsVersion) {
    struct Case {
        const char* name;
        const char* version;  // beside ab.zip; null: none
        bool installed;
    } cases[] = {
        {"the current version", "7", true}, {"another version", "6", false}, {"no version", nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        LauncherObb::obb_state = "obb_finish";  // no download at this start
        VornTest::WriteFile(In("ab.zip"), std::string(archive.begin(), archive.end()));
        if (c.version) VornTest::WriteFile(In(LauncherLocalRes::kPackageVersionFile), c.version);
        Step();
        ASSERT_TRUE(Run([&] { return end.has_value(); }));
        EXPECT_EQ(end, End::Done);
        EXPECT_EQ(ListRequests(), 0);
        EXPECT_EQ(Installed(), c.installed);
        EXPECT_EQ(Pref(PreferenceKeys::local_big_pack_ver), c.installed ? "7" : "<missing>");
        EXPECT_FALSE(fs::exists(In("ab.zip")));
    }
}

TEST_F(LauncherLocalResPackageTest, AnAlreadyDownloadedArchiveIsNotQueuedAgain) {
    VornTest::WriteFile(In("ab.zip"), std::string(archive.begin(), archive.end()));
    VornTest::WriteFile(In(LauncherLocalRes::kPackageVersionFile), "7");
    Step();
    ASSERT_TRUE(Run([&] { return end.has_value(); }));
    EXPECT_EQ(ListRequests(), 1);
    EXPECT_TRUE(ArchiveRequests().empty());
    EXPECT_TRUE(Installed());
    EXPECT_EQ(Pref(PreferenceKeys::local_big_pack_ver), "7");
}

TEST_F(LauncherLocalResPackageTest, AnUnusableOrFailedSizeListOffersItsRetryDialog) {
    struct Case {
        const char* name;
        std::string list;  // "" with `refused`: no server answers
        bool refused;
        const char* title;
        const char* content;
    } cases[] = {
        {"no size", "{}", false, "请求错误", "请求错误，请重试"},
        {"a size of 0", R"({"size":0})", false, "请求错误", "请求错误，请重试"},
        {"a negative size", R"({"size":-5})", false, "请求错误", "请求错误，请重试"},
        {"a size that is not a number", R"({"size":"many"})", false, "请求错误", "请求错误，请重试"},
        {"not JSON", "size", false, "请求错误", "请求错误，请重试"},
        {"no answer", "", true, "网络错误", "请检查网络设置"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        server.ResetCounts();
        if (c.refused)
            Online("oss_path", "http://127.0.0.1:" + std::to_string(VornTest::ClosedPort()) + "/oss");
        else
            ServeList(c.list);
        Step();
        ASSERT_TRUE(Run([&] { return DialogShown(); }));
        EXPECT_EQ(DialogTitle(), c.title);
        EXPECT_EQ(DialogText(), c.content);
        EXPECT_FALSE(CancelOffered());
        EXPECT_TRUE(LauncherDownLoad::down_ex_list.empty());
        // Mended on the server: OK asks again and goes on to the size dialog.
        Online("oss_path", server.Url("oss"));
        ServeList(R"({"size":)" + std::to_string(archive.size()) + "}");
        PressOk();
        ASSERT_TRUE(Run([&] { return DialogShown() && DialogTitle() == "版本更新"; }));
        EXPECT_EQ(ListRequests(), c.refused ? 1 : 2);
        PressCancel();
        ASSERT_TRUE(Run([&] { return end.has_value(); }));
        EXPECT_EQ(end, End::Quit);
        EXPECT_TRUE(Application::isQuitting());
    }
}

TEST_F(LauncherLocalResPackageTest, AFailedUnpackDeletesTheArchiveAndRecordsNothing) {
    ServeArchive("this is not an archive");
    ServeList(R"({"size":22})");
    Step();
    ASSERT_TRUE(Run([&] { return DialogShown(); }));
    PressOk();
    ASSERT_TRUE(Run([&] { return end.has_value(); }));
    EXPECT_EQ(end, End::Done);
    EXPECT_FALSE(fs::exists(In("ab.zip")));
    EXPECT_EQ(Pref(PreferenceKeys::local_big_pack_ver), "<missing>");
}

// The whole chain with every kind of packaged content, then a second pass in the same process.
TEST_F(LauncherLocalResPackageTest, TheChainRunsItsStepsInOrderAndASecondPassStartsEmpty) {
    Preferences::SetString(PreferenceKeys::local_big_pack_ver, "7");  // no whole package
    LauncherTool::ab_pack_ver = "abc_v1_0";
    Online("ver", "v1_0");
    VornTest::WriteFile(package / "local_zip/res_list.json", R"({"res_list":{"a.ab":{"md5":"m"}}})");
    VornTest::WriteFile(package / "local_zip/zip_list.json", R"({"zip_count":1,"ab_count":1})");
    WriteZip(package / "local_zip/ab1.zip", {{"a.ab", "A"}});
    VornTest::WriteFile(package / "zip_lua/conf/res_list.json", R"({"c1":{"md5":"d1"}})");
    WriteZip(package / "zip_lua/conf/config/c1.zip", {{"config/c1.lua", "c1"}});
    WriteZip(package / "zip_lua/G1.zip", {{"game/g.lua", "g"}});

    int finished = 0;
    LauncherLocalRes::Check([&] { ++finished; });
    ASSERT_TRUE(Run([&] { return finished > 0; }));
    const std::vector<std::string> chain{"获取在线参数的AB版本号为:",
                                         "本地的AB版本号为:",
                                         "获取在线参数的代码版本号为:",
                                         "本地的代码版本号为:",
                                         "获取在线参数的配置版本号为:",
                                         "本地的配置版本号为:",
                                         "开始解析解压相关逻辑",
                                         "解析是否解压完毕 ",
                                         "开始解压ab_zip",
                                         "解压ab完成开始检查conf",
                                         "检查conf完成",
                                         "检查src完成",
                                         "解压配置完成开始check_big_package"};
    EXPECT_EQ(LoggedOf(chain), chain);
    EXPECT_EQ(Pref(PreferenceKeys::is_check_conf), "1");
    EXPECT_EQ(Pref(PreferenceKeys::is_check_src), "1");
    EXPECT_EQ(Pref("c1"), "d1");
    EXPECT_EQ(Pref("G1_isUnzip"), "G1");
    EXPECT_EQ(LauncherLocalRes::actions().size(), 2u);

    // Repair mode reloads the launcher scene in the same process.
    Launcher_param::is_fix_app = true;
    Object::Destroy(launcher->sceneObject());
    Engine::Get().Step(0);
    StartLauncher();
    Configure();
    Preferences::SetString("c1_isUnzip", "");
    logs.clear();
    int again = 0;
    LauncherLocalRes::Check([&] { ++again; });
    ASSERT_TRUE(Run([&] { return again > 0; }));
    Engine::Get().RunFrames(10, 0.1f);
    Launcher_param::is_fix_app = false;
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(again, 1);
    EXPECT_TRUE(LauncherLocalRes::actions().empty());  // the first pass's records are not replayed
    EXPECT_FALSE(Logged("开始解压" + LauncherTool::src + "/zip_lua/G1.zip"));
    EXPECT_EQ(LauncherLocalRes::ab_page, 0);
    EXPECT_EQ(Pref("c1_isUnzip"), "");
}

TEST_F(LauncherLocalResPackageTest, AStepThatSkipsOverAnUnusableListKeepsItsFlag) {
    Preferences::SetString(PreferenceKeys::local_big_pack_ver, "7");
    VornTest::WriteFile(package / "zip_lua/conf/res_list.json", "{broken");
    int finished = 0;
    LauncherLocalRes::Check([&] { ++finished; });
    ASSERT_TRUE(Run([&] { return finished > 0; }));
    EXPECT_EQ(Pref(PreferenceKeys::is_check_conf), "<missing>");
    EXPECT_EQ(Pref(PreferenceKeys::is_check_src), "1");
}

TEST_F(LauncherLocalResPackageTest, LuaRunsThePhaseAndReadsItsState) {
    Preferences::SetString(PreferenceKeys::local_big_pack_ver, "7");
    Lua::LuaState lua;
    Lua::BindEngine(lua);
    RegisterLauncherBindings(lua);
    lua.DoString(R"(
        local R = host.LauncherLocalRes
        assert(R.ab_page == 0 and R.cur_ab_count == 0)
        R.Check(function() finished = (finished or 0) + 1 end)
        local a = host.LauncherLocalRes.Action_param.New()
        a.fileSystemInfo = "x.zip"
        assert(a.fileSystemInfo == "x.zip")
    )");
    ASSERT_TRUE(Run([&] {
        lua_getglobal(lua, "finished");
        bool done = lua_isinteger(lua, -1);
        lua_pop(lua, 1);
        return done;
    }));
    lua.DoString("assert(finished == 1 and host.LauncherLocalRes.launcher ~= nil)");
}

}  // namespace
