// label: integration
// The OBB phase: the one-time unpack into the bundle folder, the states of later starts and of
// starts without the file, off Android, a bad version, a failed unzip (still marked) and a bridge
// call that throws.
#include <filesystem>

#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "launcher/LauncherBindings.h"
#include "launcher/LauncherObb.h"
#include "launcher/PreferenceKeys.h"
#include "tests/launcher/LauncherPhaseFixture.h"

using namespace VornEngine;
namespace fs = std::filesystem;

namespace {

class LauncherObbTest : public VornTest::LauncherPhaseFixture {
protected:
    void SetUp() override {
        LauncherPhaseFixture::SetUp();
        LauncherObb::obb_state.reset();
        LauncherObb::launcherUI = ui;
    }
    // The state `Check` ends with, within the bound.
    std::optional<std::string> CheckState() {
        std::optional<std::string> state;
        LauncherObb::check_obb([&](std::string s) { state = s; });
        EXPECT_TRUE(Run([&] { return state.has_value(); }));
        return state;
    }
    std::shared_ptr<ScriptedActivity> ObbActivity(const std::string& folder) {
        auto activity = Android();
        activity->SetAnswer("getObbPath", folder);
        activity->SetAnswer("getPackageName", "org.vorn.game");
        return activity;
    }
    std::string obbFolder() const { return data / "obb"; }
};

TEST_F(LauncherObbTest, AFirstStartUnpacksTheFileOnce) {
    for (const char* sep : {"/", ""}) {
        SCOPED_TRACE(std::string("folder given with separator: ") + (*sep ? "yes" : "no"));
        TearDown();
        SetUp();
        ObbActivity(obbFolder() + sep);
        Online("obb_ver", "12");
        WriteZip(obbFolder() + "/main.12.org.vorn.game.obb", {{"a.ab", "A"}, {"b.ab", "B"}, {"c.ab", "C"}});
        EXPECT_EQ(CheckState(), "obb_finish");
        EXPECT_EQ(VornTest::ReadFile(LauncherTool::dst_ab + "/b.ab"), "B");
        EXPECT_EQ(ui->progressText->text, "3/3");
        EXPECT_EQ(ui->tipText->text, "正在解压资源(此过程不消耗任何流量)");
        EXPECT_EQ(Pref(PreferenceKeys::local_obb_ver), "1");
        EXPECT_EQ(LauncherObb::obb_state, "obb_finish");
        EXPECT_TRUE(Logged("obb unzip finish###########################"));
    }
}

TEST_F(LauncherObbTest, EachStartReportsItsState) {
    struct Case {
        const char* name;
        PlatformKind platform;
        const char* mark;     // "local_obb_ver" before the start; null: missing
        const char* obb_ver;  // null: the file is not there
        const char* state;
        const char* markAfter;
        bool asksActivity;
    } cases[] = {
        {"a later start", PlatformKind::Android, "1", "12", "obb_finish", "1", false},
        {"a first start without the file", PlatformKind::Android, nullptr, nullptr, "no_obb", "<missing>",
         true},
        {"off Android nothing is looked for", PlatformKind::Desktop, nullptr, "12", "no_obb", "<missing>",
         false},
        {"on iOS neither", PlatformKind::Ios, nullptr, "12", "no_obb", "<missing>", false},
        {"a version that leaves the folder", PlatformKind::Android, nullptr, "../12", "no_obb", "<missing>",
         false},
        {"an empty version", PlatformKind::Android, nullptr, "", "no_obb", "<missing>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto activity = ObbActivity(obbFolder() + "/");
        Application::SetPlatform(c.platform);
        if (c.mark) Preferences::SetString(PreferenceKeys::local_obb_ver, c.mark);
        Online("obb_ver", c.obb_ver ? c.obb_ver : "12");
        if (c.obb_ver && std::string(c.obb_ver) == "12")
            WriteZip(obbFolder() + "/main.12.org.vorn.game.obb", {{"x.ab", "X"}});
        EXPECT_EQ(CheckState(), c.state);
        EXPECT_EQ(LauncherObb::obb_state, c.state);
        EXPECT_EQ(Pref(PreferenceKeys::local_obb_ver), c.markAfter);
        EXPECT_EQ(!activity->calls().empty(), c.asksActivity);
        EXPECT_FALSE(fs::exists(LauncherTool::dst_ab + "/x.ab"));
    }
}

TEST_F(LauncherObbTest, AFailedUnzipIsMarkedLikeASuccess) {
    ObbActivity(obbFolder() + "/");
    Online("obb_ver", "3");
    VornTest::WriteFile(obbFolder() + "/main.3.org.vorn.game.obb", "not an archive");
    EXPECT_EQ(CheckState(), "obb_finish");
    EXPECT_EQ(Pref(PreferenceKeys::local_obb_ver), "1");
}

TEST_F(LauncherObbTest, ABridgeCallThatThrowsReportsNoObb) {
    auto activity = ObbActivity(obbFolder() + "/");
    activity->SetError("getPackageName", "java.lang.IllegalStateException: gone");
    Online("obb_ver", "3");
    EXPECT_THROW(LauncherObb::getPackageName(), JavaException);
    EXPECT_EQ(CheckState(), "no_obb");
    EXPECT_EQ(AndroidBridge::liveReferences(), 0);
}

TEST_F(LauncherObbTest, LuaRunsThePhase) {
    Lua::LuaState lua;
    Lua::BindEngine(lua);
    BindLauncherUI(lua);
    BindLauncher(lua);
    BindLauncherObb(lua);
    lua.DoString(R"(
        assert(host.LauncherObb.obb_state == nil)
        assert(host.LauncherObb.get_obb_path() == "" and host.LauncherObb.getPackageName() == "")
        host.LauncherObb.check_obb(function(s) got = s end)
        assert(got == "no_obb" and host.LauncherObb.obb_state == "no_obb")
        assert(host.LauncherObb.launcherUI ~= nil)
    )");
}

}  // namespace
