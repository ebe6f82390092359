// label: integration
// The launcher's parameters: byte-count formatting, the folder layout, the platform segment,
// reading the package parameter file (good and bad), and the Lua surface of the three classes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "host/Downloader.h"
#include "launcher/LauncherBindings.h"
#include "launcher/LauncherTool.h"
#include "launcher/Launcher_param.h"
#include "launcher/Param_config.h"
#include "tests/testkit/LogCapture.h"
#include "tests/testkit/LuaFixture.h"
#include "tests/testkit/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using VornEngine::Application;
using VornEngine::Engine;
using VornEngine::JsonValue;

TEST(LauncherToolTest, NumberFormat) {
    struct Case {
        int64_t bytes;
        const char* text;
    } cases[] = {
        {1'572'864, "1.50mb"},
        {2'048, "2.00kb"},
        {1'023, "1023b"},
        {1'048'576, "1.00mb"},
        {1'048'575, "1024.00kb"},  // just below the threshold
        {1'024, "1.00kb"},
        {0, "0b"},
        {1'152, "1.13kb"},      // 1.125: a tie rounds away from zero
        {1'179'648, "1.13mb"},  // 1.125 mb
        {1'029, "1.00kb"},      // 1.0048828125 stays below the half
        {5'368'709'120, "5120.00mb"},
    };
    for (auto& c : cases) EXPECT_EQ(LauncherTool::number_format(c.bytes), c.text) << c.bytes;
}

class LauncherParamTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        VornEngine::Log::SetEcho(false);
        logId_ = VornTest::CaptureLog(errors_, {VornEngine::LogType::Error});
        data_ = tmp_ / "data";
        package_ = tmp_ / "my package/StreamingAssets";
        fs::create_directories(package_);
        Application::SetWritableDataPath(data_);
        Application::SetPackagePath(package_);
        Application::SetPlatform(VornEngine::PlatformKind::Desktop);
        ResetFields();
    }
    void TearDown() override {
        Engine::Reset();
        Application::SetPlatform(VornEngine::PlatformKind::Desktop);
        ResetFields();
        Fwk::Util::Downloader::ignore_down_verify = false;
    }
    static void ResetFields() {
        Param_config::Param_config_json = "{}";
        Param_config::ab_pack_ver.clear();
        Param_config::server_URL.clear();
        Param_config::online_param.clear();
        Param_config::apk_ver.clear();
        LauncherTool::ab_pack_ver.reset();
        LauncherTool::onlineParamUrl.reset();
        LauncherTool::localParam = JsonValue();
        Launcher_param::onlineParamDic = JsonValue();
    }
    // Runs loadLocalData on a component until its callback ran.
    bool Load() {
        LauncherTool::Init();
        bool called = false;
        auto* go = VornEngine::SceneObject::Create("launcher");
        auto* c = go->AddComponent<VornEngine::Component>();
        c->StartRoutine(LauncherTool::loadLocalData([&] { called = true; }));
        Engine::Get().RunUntil([&] { return called; }, 10);
        return called;
    }

    VornTest::TempFolder tmp_;
    std::string data_, package_;
    std::vector<std::string> errors_;
    int logId_ = 0;
};

TEST_F(LauncherParamTest, InitSetsEveryFolderAndCreatesNone) {
    LauncherTool::Init();
    EXPECT_EQ(LauncherTool::src, package_);
    struct Case {
        const std::string& field;
        const char* suffix;
    } cases[] = {
        {LauncherTool::dst, "/ver_data"},
        {LauncherTool::dst_ab, "/ver_data/ab"},
        {LauncherTool::dst_ab_zip, "/ver_data/zip_ab"},
        {LauncherTool::dst_lua, "/lua"},
        {LauncherTool::dst_lua_zip, "/lua_zip"},
        {LauncherTool::dst_conf_lua_zip, "/conf_lua_zip"},
        {LauncherTool::dst_src_lua_zip, "/src_lua_zip"},
        {LauncherTool::dst_package, "/package"},
    };
    for (auto& c : cases) EXPECT_EQ(c.field, data_ + c.suffix);
    EXPECT_FALSE(fs::exists(data_));
}

TEST_F(LauncherParamTest, PlatformSegment) {
    struct Case {
        VornEngine::PlatformKind platform;
        const char* segment;
    } cases[] = {
        {VornEngine::PlatformKind::Desktop, "android"},
        {VornEngine::PlatformKind::Android, "android"},
        {VornEngine::PlatformKind::Ios, "ios"},
    };
    for (auto& c : cases) {
        Application::SetPlatform(c.platform);
        EXPECT_EQ(LauncherTool::getOSSPlatformString(), c.segment);
    }
}

TEST_F(LauncherParamTest, LoadLocalDataFillsTheFields) {
    std::string text =
        "{\"Umeng_key\":\"uk\",\"online_param\":\"demo\",\"ab_pack_ver\":\"abc_v1_2\","
        "\"server_URL\":\"http://127.0.0.1:1/param\",\"apk_ver\":7,\"config_ver\":3,\"game_ver\":\"g1\","
        "\"big_package_ver\":1.5,\"hide_logo\":\"1\",\"other\":\"kept\"}";
    VornTest::WriteFile(package_ + "/Param_config.json", "\xEF\xBB\xBF  \n" + text + "\r\n\t ");
    ASSERT_TRUE(Load());
    EXPECT_EQ(Param_config::Param_config_json, text);
    EXPECT_EQ(Param_config::Umeng_key, "uk");
    EXPECT_EQ(Param_config::online_param, "demo");
    EXPECT_EQ(Param_config::ab_pack_ver, "abc_v1_2");
    EXPECT_EQ(LauncherTool::ab_pack_ver, "abc_v1_2");
    EXPECT_EQ(Param_config::server_URL, "http://127.0.0.1:1/param");
    EXPECT_EQ(LauncherTool::onlineParamUrl, "http://127.0.0.1:1/param");
    EXPECT_EQ(Param_config::apk_ver, "7");
    EXPECT_EQ(Param_config::big_package_ver, "1.5");
    EXPECT_EQ(LauncherTool::localParam.at("config_ver").ToText(), "3");
    EXPECT_EQ(LauncherTool::localParam.at("other").ToText(), "kept");
    ASSERT_EQ(LauncherTool::localParam.members().size(), 10u);
    EXPECT_EQ(LauncherTool::localParam.members()[0].first, "Umeng_key") << "the file's order is kept";
    EXPECT_TRUE(errors_.empty());
}

TEST_F(LauncherParamTest, AnUnusableFileLeavesAnEmptyMapAndGoesOn) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file
    } cases[] = {{"missing", nullptr}, {"not JSON", "{\"a\":"}, {"an array", "[1,2]"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        ResetFields();
        fs::remove(package_ + "/Param_config.json");
        if (c.content) VornTest::WriteFile(package_ + "/Param_config.json", c.content);
        ASSERT_TRUE(Load()) << "the callback did not run";
        EXPECT_TRUE(LauncherTool::localParam.isObject());
        EXPECT_EQ(LauncherTool::localParam.size(), 0u);
        EXPECT_FALSE(LauncherTool::onlineParamUrl);
        EXPECT_EQ(errors_.size(), 1u);
    }
}

class LauncherParamLuaTest : public LauncherParamTest {
protected:
    void SetUp() override {
        LauncherParamTest::SetUp();
        VornTest::ApplyBinders(
            lua_, {VornEngine::Lua::BindEngine, BindLauncher_param, BindLauncherTool, BindParam_config});
    }
    std::string Eval(const std::string& body) { return VornTest::LuaEval(lua_, body); }
    VornEngine::Lua::LuaState lua_;
};

TEST_F(LauncherParamLuaTest, ScriptsReachEveryClassByName) {
    Param_config::apk_ver = "9";
    Launcher_param::onlineParamDic =
        *VornEngine::Json::Parse(R"({"oss_path":"http://x","hot_type":2,"urls":{"a":1}})");
    struct Case {
        const char* body;
        const char* expected;
    } cases[] = {
        {"return host.LauncherTool.number_format(1152)", "1.13kb"},
        {"return host.LauncherTool.getOSSPlatformString()", "android"},
        {"return host.LauncherTool.platformWin", "win"},
        {"host.LauncherTool.Init() return host.LauncherTool.dst_ab == "
         "host.VornEngine.Application.writableDataPath .. '/ver_data/ab'",
         "true"},
        {"return host.Param_config.apk_ver", "9"},
        {"return host.Param_config.Param_config_json", "{}"},
        {"return host.Launcher_param.online_param", "{}"},
        {"return host.Launcher_param.res_list", "nil"},
        {"return host.Launcher_param.is_fix_app", "false"},
        {"return host.Launcher_param.onlineParamDic.oss_path", "http://x"},
        {"return host.Launcher_param.onlineParamDic.hot_type", "2"},
        {"return host.Launcher_param.onlineParamDic.urls.a", "1"},
        {"return host.Launcher_param.onlineParamDic_urls", "nil"},
    };
    for (auto& c : cases) EXPECT_EQ(Eval(c.body), c.expected) << c.body;
}

TEST_F(LauncherParamLuaTest, ScriptsWriteThroughToTheHost) {
    lua_.DoString("host.Launcher_param.ignore_down_verify = true");
    EXPECT_TRUE(Fwk::Util::Downloader::ignore_down_verify) << "the download service does not see the switch";
    Fwk::Util::Downloader::ignore_down_verify = false;
    EXPECT_EQ(Eval("return host.Launcher_param.ignore_down_verify"), "false");

    lua_.DoString("host.Launcher_param.res_list = '{}' host.Launcher_param.is_fix_app = true");
    EXPECT_EQ(Launcher_param::res_list, "{}");
    EXPECT_TRUE(Launcher_param::is_fix_app);
    Launcher_param::is_fix_app = false;
    Launcher_param::res_list.reset();

    lua_.DoString("host.Launcher_param.onlineParamDic = {ver = 'v1_2', list = {'a', 'b'}, n = 3}");
    EXPECT_EQ(Launcher_param::onlineParamDic.at("ver").ToText(), "v1_2");
    EXPECT_EQ(Launcher_param::onlineParamDic.at("n").asInteger(), 3);
    EXPECT_EQ(Launcher_param::onlineParamDic.at("list").ToText(), R"(["a","b"])");

    // The maps are live: a write to one member reaches the host, and the host's change is read.
    lua_.DoString(
        "host.Launcher_param.onlineParamDic.ver = 'v1_3' host.Launcher_param.onlineParamDic.list[3] = 'c'");
    EXPECT_EQ(Launcher_param::onlineParamDic.at("ver").ToText(), "v1_3");
    EXPECT_EQ(Launcher_param::onlineParamDic.at("list").ToText(), R"(["a","b","c"])");
    Launcher_param::onlineParamDic_urls = *VornEngine::Json::Parse(R"({"game_ver":"g1"})");
    lua_.DoString(
        "host.Launcher_param.onlineParamDic_urls.game_ver = 'g2' "
        "host.Launcher_param.onlineParamDic_versions = {} host.Launcher_param.onlineParamDic_versions.a = 1");
    EXPECT_EQ(Launcher_param::onlineParamDic_urls.at("game_ver").ToText(), "g2");
    EXPECT_EQ(Launcher_param::onlineParamDic_versions.at("a").asInteger(), 1);
    Launcher_param::onlineParamDic_urls = VornEngine::JsonValue();
    Launcher_param::onlineParamDic_versions = VornEngine::JsonValue();

    VornTest::WriteFile(package_ + "/Param_config.json", R"({"apk_ver":"12"})");
    auto* go = VornEngine::SceneObject::Create("launcher");
    auto* comp = go->AddComponent<VornEngine::Component>();
    VornEngine::Lua::Stack<VornEngine::Component*>::Push(lua_, comp);
    lua_setglobal(lua_, "comp");
    lua_.DoString(
        "done = false host.LauncherTool.Init() host.LauncherTool.loadLocalData(comp, function() done = true "
        "end)");
    Engine::Get().RunUntil([&] { return Eval("return done") == "true"; }, 10);
    EXPECT_EQ(Eval("return host.Param_config.apk_ver"), "12");
    EXPECT_EQ(Eval("return host.LauncherTool.localParam.apk_ver"), "12");
}

TEST_F(LauncherParamLuaTest, ATableThatHoldsItselfIsAnErrorNotACrash) {
    // Converting a table that refers to itself recursed until the stack overflowed.
    Launcher_param::onlineParamDic = *VornEngine::Json::Parse(R"({"ver":"v1"})");
    struct Case {
        const char* name;
        const char* script;
    } cases[] = {
        {"a table inside itself", "local t = {} t.me = t host.Launcher_param.onlineParamDic = t"},
        {"two tables inside each other",
         "local a, b = {}, {} a.b = b b.a = a host.Launcher_param.onlineParamDic_urls = {x = a}"},
        {"an array inside itself", "local t = {1} t[2] = t host.LauncherTool.localParam = t"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        lua_.DoString(std::string("ok, err = pcall(function() ") + c.script + " end)");
        EXPECT_EQ(Eval("return ok"), "false");
        EXPECT_NE(Eval("return err").find("too deep"), std::string::npos) << Eval("return err");
    }
    EXPECT_EQ(Launcher_param::onlineParamDic.at("ver").ToText(), "v1") << "the old value was lost";
    lua_.DoString("host.Launcher_param.onlineParamDic = {a = {b = {c = {1, 2}}}}");
    EXPECT_EQ(VornEngine::Json::Write(Launcher_param::onlineParamDic), R"({"a":{"b":{"c":[1,2]}}})");
}

}  // namespace
