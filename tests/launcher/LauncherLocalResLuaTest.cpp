// label: integration
// The packaged Lua archives: what the configuration and code steps collect on Android (copied
// out of the package) and elsewhere (taken from it), the marks and digests the unpacking leaves,
// the flags that skip the steps, and archives that fail once or cannot be read.
#include <filesystem>

#include "engine/Path.h"
#include "engine/WebRequest.h"
#include "launcher/LauncherInstallRetry.h"
#include "launcher/LauncherLocalRes.h"
#include "launcher/PreferenceKeys.h"
#include "tests/launcher/LauncherPhaseFixture.h"

using namespace VornEngine;
namespace fs = std::filesystem;
using End = LauncherLocalRes::StepEnd;

namespace {

class LauncherLocalResLuaTest : public VornTest::LauncherPhaseFixture {
protected:
    void SetUp() override {
        LauncherPhaseFixture::SetUp();
        LauncherLocalRes::launcher = launcher;
        LauncherLocalRes::ResetPass();
        LauncherTool::localParam.Set("fwk_ver", "F1");
        LauncherTool::localParam.Set("game_ver", "G1");
        VornTest::WriteFile(package / "zip_lua/conf/res_list.json",
                            R"( {"c2":{"md5":"d2"},"c1":{"md5":"d1"}} )");
        for (const char* c : {"c1", "c2", "c3"})
            WriteZip(package / ("zip_lua/conf/config/" + std::string(c) + ".zip"),
                     {{"config/" + std::string(c) + ".lua", c}});
        for (const char* v : {"F1", "G1", "other"})
            WriteZip(package / ("zip_lua/" + std::string(v) + ".zip"),
                     {{"game/" + std::string(v) + ".lua", v}});
        VornTest::WriteFile(package / "zip_lua/F1.zip.meta", "meta");
        VornTest::WriteFile(package / "zip_lua/old.zip.bak", "backup");
    }
    End Await(const AsyncResultPtr<End>& step) {
        end.reset();
        step->OnResult([this](End e) { end = e; });
        EXPECT_TRUE(Run([&] { return end.has_value() || DialogShown(); }));
        return end.value_or(End::Stopped);
    }
    // Collects with both steps, then unpacks.
    void CollectAndUnpack() {
        ASSERT_EQ(Await(LauncherLocalRes::ConfStep()), End::Done);
        ASSERT_EQ(Await(LauncherLocalRes::SrcStep()), End::Done);
        collected.clear();
        for (const auto& a : LauncherLocalRes::actions())
            collected.push_back(fs::path(a.fileSystemInfo).filename());
        ASSERT_EQ(Await(LauncherLocalRes::LuaUnzipStep(0)), End::Done);
    }
    std::vector<std::string> collected;
    std::optional<End> end;  // a member: a step may end at the tear-down
};

TEST_F(LauncherLocalResLuaTest, OnAndroidTheArchivesAreCopiedOutCollectedInOrderAndUnpacked) {
    Android();
    VornTest::WriteFile(LauncherTool::dst_src_lua_zip + "/F0.zip", "a leftover of an earlier version");
    double before = Engine::Get().time();
    CollectAndUnpack();
    EXPECT_GE(Engine::Get().time() - before, 1.01);  // the new configuration staging folder's wait
    EXPECT_EQ(collected, (std::vector<std::string>{"c2.zip", "c1.zip", "F1.zip", "G1.zip"}));
    for (const char* name : {"c1", "c2", "F1", "G1"}) EXPECT_EQ(Pref(PreferenceKeys::isUnzip(name)), name);
    EXPECT_EQ(Pref("c1"), "d1");
    EXPECT_EQ(Pref("c2"), "d2");
    EXPECT_EQ(Pref(PreferenceKeys::isUnzip("c3")), "<missing>");
    EXPECT_EQ(VornTest::ReadFile(LauncherTool::dst_lua + "/config/c2.lua"), "c2");
    EXPECT_EQ(VornTest::ReadFile(LauncherTool::dst_lua + "/game/G1.lua"), "G1");
    EXPECT_FALSE(fs::exists(LauncherTool::dst_lua + "/game/other.lua"));
    EXPECT_FALSE(fs::exists(LauncherTool::dst_conf_lua_zip));
    EXPECT_FALSE(fs::exists(LauncherTool::dst_src_lua_zip));
    EXPECT_TRUE(Logged("添加__c2conf__" + LauncherTool::dst_conf_lua_zip + "/c2.zip"));
    EXPECT_TRUE(Logged("匹配到F1"));
    EXPECT_TRUE(Logged("c2_isUnzip__保存已经解压本地key_c2"));
    EXPECT_TRUE(Logged("G1_isUnzip_保存已经解压本地key__G1"));
}

TEST_F(LauncherLocalResLuaTest, ElsewhereTheArchivesAreTakenFromThePackageByTheirExtension) {
    for (PlatformKind p : {PlatformKind::Desktop, PlatformKind::Ios}) {
        SCOPED_TRACE(Application::PlatformName(p));
        TearDown();
        SetUp();
        Application::SetPlatform(p);
        CollectAndUnpack();
        EXPECT_EQ(collected, (std::vector<std::string>{"c2.zip", "c1.zip", "F1.zip", "G1.zip", "other.zip"}));
        EXPECT_FALSE(fs::exists(LauncherTool::dst_conf_lua_zip));
        EXPECT_EQ(Pref(PreferenceKeys::isUnzip("other")), "other");
        EXPECT_EQ(VornTest::ReadFile(LauncherTool::dst_lua + "/game/other.lua"), "other");
        EXPECT_TRUE(Logged("添加" + Path::Combine(LauncherTool::src, "zip_lua/conf/config") + "/c1.zip"));
    }
}

TEST_F(LauncherLocalResLuaTest, MarksAndFlagsSkipWhatIsInstalled) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> prefs;
        bool luaZipBefore;
        std::vector<std::string> collected;
        bool luaZipAfter;
    } cases[] = {
        {"a marked archive is not collected",
         {{"c1_isUnzip", "c1"}, {"G1_isUnzip", "G1"}},
         false,
         {"c2.zip", "F1.zip"},
         false},
        {"a mark of another name does not count",
         {{"c1_isUnzip", "c0"}},
         false,
         {"c2.zip", "c1.zip", "F1.zip", "G1.zip"},
         false},
        {"both flags set", {{"is_check_conf", "1"}, {"is_check_src", "1"}}, true, {}, true},
        {"the patcher's staging folder goes when it was unpacked",
         {{"is_check_conf", "1"}, {"is_check_src", "1"}, {"is_check_dst_lua_zip", "1"}},
         true,
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Android();
        for (auto& [k, v] : c.prefs) Preferences::SetString(k, v);
        if (c.luaZipBefore) VornTest::WriteFile(LauncherTool::dst_lua_zip + "/fwk.zip", "staged");
        VornTest::WriteFile(LauncherTool::dst_conf_lua_zip + "/stale.zip", "staged");
        CollectAndUnpack();
        EXPECT_EQ(collected, c.collected);
        EXPECT_EQ(fs::exists(LauncherTool::dst_lua_zip), c.luaZipAfter);
        EXPECT_FALSE(fs::exists(LauncherTool::dst_conf_lua_zip));  // the unpacking deletes the staging
    }
}

TEST_F(LauncherLocalResLuaTest, AnUnusableConfigurationListSkipsTheStep) {
    for (const char* list : {"", "{not json", "[]"}) {
        SCOPED_TRACE(list);
        TearDown();
        SetUp();
        VornTest::WriteFile(package / "zip_lua/conf/res_list.json", list);
        EXPECT_EQ(Await(LauncherLocalRes::ConfStep()), End::Skipped);
        EXPECT_TRUE(LauncherLocalRes::actions().empty());
    }
}

TEST_F(LauncherLocalResLuaTest, AnArchiveThatFailsOnceIsUnpackedAtTheNextAttempt) {
    std::string archive = package / "zip_lua/conf/config/c1.zip";
    std::string good = VornTest::ReadFile(archive);
    VornTest::WriteFile(archive, "broken");
    Log::Subscribe([&](const std::string& m, const std::string&, LogType) {
        if (m == "解压失败重新解压" + archive) VornTest::WriteFile(archive, good);
    });
    CollectAndUnpack();
    EXPECT_EQ(VornTest::ReadFile(LauncherTool::dst_lua + "/config/c1.lua"), "c1");
    EXPECT_EQ(Pref("c1_isUnzip"), "c1");
    EXPECT_FALSE(DialogShown());
}

TEST_F(LauncherLocalResLuaTest, ACodeArchiveThatCannotBeReadEndsInTheRetryDialog) {
    struct Case {
        const char* name;
        const char* game_ver;  // null: the package parameter is absent
    } cases[] = {{"an absent version", nullptr}, {"a version not in the package", "G9"}, {"a path", "../G1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Android();
        LauncherTool::localParam = JsonValue::MakeObject();
        LauncherTool::localParam.Set("fwk_ver", "F1");
        if (c.game_ver) LauncherTool::localParam.Set("game_ver", c.game_ver);
        end.reset();
        LauncherLocalRes::SrcStep()->OnResult([this](End e) { end = e; });
        ASSERT_TRUE(Run([&] { return DialogShown(); }));
        EXPECT_EQ(DialogTitle(), "提示");
        EXPECT_EQ(DialogText(), LauncherInstallRetry::contentText);
        PressCancel();
        ASSERT_TRUE(Run([&] { return end.has_value(); }));
        EXPECT_EQ(end, End::Quit);
        EXPECT_TRUE(Application::isQuitting());
    }
}

}  // namespace
