// label: integration
// The patcher's check: the "hot_type" and repair-mode table against a recording server, the
// bundle diff (list order, the file-aware rules, letter case, the on-demand half), and lists or
// parameters from outside that are refused whole.
#include <gtest/gtest.h>

#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "launcher/Language_config.h"
#include "launcher/LauncherBindings.h"
#include "launcher/LauncherPatchList.h"
#include "launcher/Md5Handle.h"
#include "tests/launcher/LauncherPatchFixture.h"

using namespace VornEngine;
using namespace VornTest;
namespace fs = std::filesystem;

namespace {

class LauncherPatchTest : public LauncherPatchFixture {};

TEST_F(LauncherPatchTest, TheHotTypeTableChoosesTheListsAndTheCodePath) {
    struct Case {
        const char* what;  // the fault the row catches
        const char* data;  // laid over the defaults
        const char* urls;  // the top-level "urls" object, or null
        bool repair;
        std::vector<std::string> fetched, notFetched;
        const char* log;
    } cases[] = {
        {"absent: the hotzip list and the whole packages",
         "{}",
         nullptr,
         false,
         {"/oss/hotzip/c1/res_list.json"},
         {"/oss/difhot/pkg/g2/res_list.json"},
         "旧版,走版号机制"},
        {"1 reads the urls inside data",
         R"({"hot_type":1,"urls":{"config_ver":"d1","game_ver":"g2"}})",
         nullptr,
         false,
         {"/oss/difhot/hotzip/d1/res_list.json", "/oss/difhot/pkg/g2/res_list.json"},
         {"/oss/hotzip/c1/res_list.json"},
         "1新版,走json机制"},
        {"1 as numeric text",
         R"({"hot_type":"1","urls":{"config_ver":"d1","game_ver":"g2"}})",
         nullptr,
         false,
         {"/oss/difhot/hotzip/d1/res_list.json", "/oss/difhot/pkg/g2/res_list.json"},
         {},
         "1新版,走json机制"},
        {"1 without game_ver: differential config, whole code",
         R"({"hot_type":1,"urls":{"config_ver":"d1"}})",
         nullptr,
         false,
         {"/oss/difhot/hotzip/d1/res_list.json"},
         {"/oss/difhot/pkg/g2/res_list.json"},
         "旧版,走版号机制"},
        {"1 ignores the top-level urls",
         R"({"hot_type":1})",
         R"({"config_ver":"d1","game_ver":"g2"})",
         false,
         {"/oss/hotzip/c1/res_list.json"},
         {"/oss/difhot/hotzip/d1/res_list.json"},
         "旧版,走版号机制"},
        {"2 reads the top-level urls",
         R"({"hot_type":2})",
         R"({"config_ver":"d1","game_ver":"g2"})",
         false,
         {"/oss/difhot/hotzip/d1/res_list.json", "/oss/difhot/pkg/g2/res_list.json"},
         {},
         "2新版,走json机制"},
        {"2 with the local versions: neither list",
         R"({"hot_type":2})",
         R"({"config_ver":"c0","game_ver":"g0"})",
         false,
         {},
         {"/oss/difhot/hotzip/c0/res_list.json", "/oss/difhot/pkg/g0/res_list.json",
          "/oss/hotzip/c1/res_list.json"},
         "版本号相同直接走框架热更了g0   g0"},
        {"2 without urls: hotzip and whole packages",
         R"({"hot_type":2})",
         nullptr,
         false,
         {"/oss/hotzip/c1/res_list.json"},
         {},
         "2竟然没有game_ver??"},
        {"another value counts as absent",
         R"({"hot_type":3,"urls":{"config_ver":"d1","game_ver":"g2"}})",
         nullptr,
         false,
         {"/oss/hotzip/c1/res_list.json"},
         {"/oss/difhot/pkg/g2/res_list.json"},
         "旧版,走版号机制"},
        {"repair mode never reads hot_type",
         R"({"hot_type":1,"urls":{"config_ver":"d1","game_ver":"g2"}})",
         nullptr,
         true,
         {"/oss/hotzip/c1/res_list.json", "/oss/pkg/q1.zip", "/oss/pkg/g1.zip"},
         {"/oss/difhot/pkg/g2/res_list.json"},
         "旧版,走版号机制"},
    };
    std::string fwk = ZipOf({{"fwk/a.lua", "fwk"}}), game = ZipOf({{"game/a.lua", "game"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        logs.clear();
        dialogs.clear();
        server.ResetCounts();
        ServeBundles({});
        for (const char* folder : {"hotzip/c1", "difhot/hotzip/d1", "difhot/hotzip/c0"})
            ServePackages(folder, {});
        for (const char* folder : {"difhot/pkg/g2", "difhot/pkg/g0"}) ServePackages(folder, {});
        Serve("oss/pkg/q1.zip", fwk);
        Serve("oss/pkg/g1.zip", game);
        Preferences::SetString("local_config_ver", "c0");
        Preferences::SetString("local_game_ver", "g0");
        SetData(std::string(c.data).substr(0, std::string(c.data).size() - 1) +
                (std::string(c.data) == "{}" ? "" : ",") + R"("qel_size":)" + std::to_string(fwk.size()) +
                R"(,"game_size":)" + std::to_string(game.size()) + "}");
        Launcher_param::onlineParamDic_urls = c.urls ? *Json::Parse(c.urls) : JsonValue();
        Launcher_param::is_fix_app = c.repair;
        auto r = Drive();
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(r->result(), PatchResult::Passed);
        EXPECT_EQ(server.RequestCount("/oss/ver/android/ver_v1_0/res_list.json"), 1);
        for (const auto& path : c.fetched) EXPECT_EQ(server.RequestCount(path), 1) << path;
        for (const auto& path : c.notFetched) EXPECT_EQ(server.RequestCount(path), 0) << path;
        EXPECT_GE(Logged(c.log), 1) << c.log;
        if (!c.repair) {
            EXPECT_EQ(server.RequestCount("/oss/pkg/q1.zip"), 0);
        }
    }
    Launcher_param::is_fix_app = false;
}

TEST_F(LauncherPatchTest, TheScriptsReachThePatcherAndTheDiffByName) {
    ServeBundles({{"b", "bytes"}});
    ServePackages("hotzip/c1", {});
    Lua::LuaState lua;
    Lua::BindEngine(lua);
    RegisterLauncherBindings(lua);
    lua.DoString(R"(
        local P = host.LauncherPatch
        assert(P.is_check_all == true)
        for _, n in ipairs({"Check", "request_ab_md5_file", "on_request_ab_md5_file", "check_conf_lua",
                            "new_check_lua_update", "check_lua_update", "Check_zip_lua", "UnZip_lua"}) do
            assert(type(P[n]) == "function", n)
        end
        local saved = host.Launcher_param.res_list
        host.Launcher_param.res_list = '{"res_list":{"z":{"md5":"a","size":4},"a":{"md5":"b","size":5}}}'
        host.Md5Handle.CheckDiffFile("http://h/", "/nonexistent", function(list)
            names = list[1].name .. list[2].name .. list[2].size
        end, function(k, n) prog = k + n end)
        assert(names == "za5" and prog == 2, names)
        host.Launcher_param.res_list = saved
        P.Check(function() passed = (passed or 0) + 1 end)
    )");
    auto passed = [&] {
        lua_getglobal(lua, "passed");
        lua_Integer n = lua_tointeger(lua, -1);
        lua_pop(lua, 1);
        return n;
    };
    Answer(AsyncResult<PatchResult>::Create(), 0);  // the size dialog: the bundle is stale
    ASSERT_EQ(Dialogs(Language_config::titleTextUpdatePackage), 1);
    ui->onOKClicked();
    Engine::Get().Step(Launcher::delaySecond);
    ASSERT_TRUE(StepUntil([&] { return passed() == 1; }, 20, 0.1f));
    Engine::Get().RunFrames(5, 0.1f);
    EXPECT_EQ(passed(), 1);
    EXPECT_EQ(ReadFile(LauncherTool::dst_ab + "/b"), "bytes");
    LauncherPatch::Forget();
}

TEST_F(LauncherPatchTest, WholePackagesFollowTheirPreferencesAndUnzipMarks) {
    std::string fwk = ZipOf({{"fwk/zvfwk.lua", "new fwk"}});
    Serve("oss/pkg/q2.zip", fwk);
    Serve("oss/pkg/g2.zip", ZipOf({{"game/main.lua", "new game"}}));
    ServeBundles({});
    ServePackages("hotzip/c1", {});
    SetData(R"({"qel_ver":"q2","game_ver":"g2","qel_size":)" + std::to_string(fwk.size()) +
            R"(,"game_size":1})");
    Preferences::SetString("g2_isUnzip", "g2");  // the packaged game archive of g2 is unpacked
    auto r = Drive();
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), PatchResult::Passed);
    EXPECT_EQ(Dialogs(Language_config::titleTextUpdatePackage), 1);
    EXPECT_EQ(server.RequestCount("/oss/pkg/q2.zip"), 1);
    EXPECT_EQ(server.RequestCount("/oss/pkg/g2.zip"), 0);
    EXPECT_EQ(Logged("已经解压本地game代码包哦，所以直接跳过下载了"), 1);
    EXPECT_EQ(ReadFile(LauncherTool::dst_lua + "/fwk/zvfwk.lua"), "new fwk");
    EXPECT_EQ(Pref("fwk"), "q2");
    EXPECT_EQ(Pref("game"), "g1");
}

TEST_F(LauncherPatchTest, AWholePackageOfAnotherSizeIsNotInstalled) {
    Serve("oss/pkg/q2.zip", ZipOf({{"fwk/zvfwk.lua", "short"}}));
    ServeBundles({});
    ServePackages("hotzip/c1", {});
    SetData(R"({"qel_ver":"q2","qel_size":999999})");
    stopAnswering = false;
    onDialog = [this](const Shown& d) {
        if (d.title == Language_config::down_err) stopAnswering = true;
    };
    auto r = Drive();
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(Dialogs(Language_config::down_err), 1);
    EXPECT_FALSE(fs::exists(LauncherTool::dst_lua + "/fwk/zvfwk.lua"));
    EXPECT_FALSE(fs::exists(LauncherTool::dst_lua_zip + "/q2.zip"));
    EXPECT_EQ(Pref("fwk"), "q1");
}

// The bundle diff alone.
class Md5HandleTest : public LauncherPatchFixture {
protected:
    Md5Handle::Diff Diff() {
        auto d = Md5Handle::Run("http://h/ab/", LauncherTool::dst_ab);
        EXPECT_TRUE(StepUntil([&] { return d->isDone(); }));
        Engine::Get().Step(0);  // the batch of records
        return d->result();
    }
    static std::vector<std::string> Names(const Md5Handle::Diff& d) {
        std::vector<std::string> names;
        for (const auto& p : d.list) names.push_back(p.name);
        return names;
    }
};

TEST_F(Md5HandleTest, StaleBundlesKeepTheListOrder) {
    Launcher_param::res_list =
        R"({"updata_res_list":{"od":{"md5":"x","size":1}},"res_list":{"zeta":{"md5":"a","size":1},)"
        R"("alpha":{"md5":"b","size":2},"mid":{"md5":"c","size":3}}})";
    auto d = Diff();
    ASSERT_TRUE(d.usable);
    EXPECT_EQ(Names(d), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(d.list[1].url, "http://h/ab/alpha");
    EXPECT_EQ(d.list[1].dir, LauncherTool::dst_ab);
    EXPECT_EQ(d.list[2].size, 3);
}

TEST_F(Md5HandleTest, TheDiffLooksAtTheFilesAsWellAsThePreferences) {
    std::string content = "bundle bytes";
    std::string md5 = Md5Of(content), upper = md5;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(ch));
    struct Case {
        const char* name;  // the fault the row catches
        const char* stored;
        const char* onDisk;  // null: no file
        std::string listed;
        bool downloaded;
        std::string storedAfter;
    } cases[] = {
        {"current", "M", "bundle bytes", md5, false, "M"},
        {"stored digest but file missing", "M", nullptr, md5, true, "M"},
        {"file already the listed one", "old", "bundle bytes", md5, false, md5},
        {"file differs", "old", "other bytes", md5, true, "old"},
        {"upper-case listed digest", "M", "bundle bytes", upper, false, "M"},
        {"nothing stored, no file", "", nullptr, md5, true, ""},
    };
    std::string list = R"({"res_list":{)";
    for (const Case& c : cases) {
        std::string stored = std::string(c.stored) == "M" ? md5 : c.stored;
        if (!stored.empty()) Preferences::SetString(c.name, stored);
        if (c.onDisk) WriteFile(LauncherTool::dst_ab + "/" + c.name, c.onDisk);
        list += std::string(list.back() == '{' ? "" : ",") + "\"" + c.name + "\":{\"md5\":\"" + c.listed +
                "\",\"size\":1}";
    }
    Launcher_param::res_list = list + "}}";
    auto d = Diff();
    ASSERT_TRUE(d.usable);
    std::vector<std::string> names = Names(d);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::count(names.begin(), names.end(), c.name), c.downloaded ? 1 : 0);
        std::string expected = c.storedAfter == "M" ? md5 : c.storedAfter;
        EXPECT_EQ(Pref(c.name), expected);
    }
}

TEST_F(Md5HandleTest, TheCallbackFormsReportOnceForAUsableListAndNeverOtherwise) {
    int lists = 0, progress = 0;
    Launcher_param::res_list = R"({"res_list":{}})";
    Md5Handle::CheckDiffFile(
        "http://h/", LauncherTool::dst_ab, [&](Md5Handle::List l) { lists += 1 + int(l.size()); },
        [&](int64_t k, int64_t n) { progress += k == 1 && n == 1; });
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(progress, 1);
    Launcher_param::res_list = R"({"res_list":{"a":{"md5":"x"}}})";
    Md5Handle::CheckDiffFile(
        "http://h/", LauncherTool::dst_ab, [&](Md5Handle::List) { ++lists; },
        [&](int64_t, int64_t) { ++progress; });
    Engine::Get().RunFrames(3, 0);
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(progress, 1);
}

TEST_F(Md5HandleTest, ABundleVerifiesWithoutRegardToCaseAndAMissingFileIsAMismatch) {
    WriteFile(LauncherTool::dst_ab + "/b", "bytes");
    std::string upper = Md5Of("bytes");
    for (char& ch : upper) ch = static_cast<char>(std::toupper(ch));
    LauncherPatch::is_check_all = true;
    EXPECT_TRUE(Md5Handle::VerifyBundle(LauncherTool::dst_ab, "b", upper));
    EXPECT_TRUE(LauncherPatch::is_check_all);
    EXPECT_FALSE(Md5Handle::VerifyBundle(LauncherTool::dst_ab, "missing", upper));
    EXPECT_FALSE(LauncherPatch::is_check_all);
    EXPECT_EQ(Pref("b"), "");  // recorded with the next batch
    Engine::Get().Step(0);
    EXPECT_EQ(Pref("b"), upper);
    EXPECT_EQ(Pref("missing"), "");
    LauncherPatch::is_check_all = true;
}

TEST_F(Md5HandleTest, TheThreadedDiffDecidesByTheFilesAndReportsOnTheMainThread) {
    WriteFile(LauncherTool::dst_ab + "/same", "same");
    WriteFile(LauncherTool::dst_ab + "/changed", "old");
    Preferences::SetString("changed", Md5Of("new"));  // not read by this form
    Launcher_param::res_list = R"({"res_list":{"same":{"md5":")" + Md5Of("same") +
                               R"(","size":4},"changed":{"md5":")" + Md5Of("new") +
                               R"(","size":3},"gone":{"md5":"x","size":1}}})";
    std::vector<std::pair<int64_t, int64_t>> progress;
    std::optional<Md5Handle::List> list;
    Md5Handle::StartCheckThread(
        "http://h/", LauncherTool::dst_ab, [&](Md5Handle::List l) { list = std::move(l); },
        [&](int64_t k, int64_t n) { progress.emplace_back(k, n); });
    ASSERT_TRUE(StepUntil([&] { return list.has_value(); }));
    EXPECT_EQ(Names({true, {}, *list}), (std::vector<std::string>{"changed", "gone"}));
    EXPECT_FALSE((*list)[0].cb_finish);
    EXPECT_EQ(progress, (std::vector<std::pair<int64_t, int64_t>>{{1, 3}, {2, 3}, {3, 3}}));
}

TEST_F(LauncherPatchTest, ARepeatedFailedAnswerShowsItsDialogOnce) {
    LauncherPatch::on_request_ab_md5_file(nullptr, nullptr);
    LauncherPatch::on_request_ab_md5_file(nullptr, nullptr);
    EXPECT_TRUE(ui->isShowDialog());
    EXPECT_EQ(ui->dialogTitleText->text, Language_config::titleTextNetworkError);
    EXPECT_EQ(ui->waitingDialogs(), 0u);
    EXPECT_EQ(Logged("无网络，是否重试请求校验MD5"), 2);
}

TEST(LauncherPatchListTest, AListWithOneBadEntryIsRefusedWhole) {
    struct Case {
        const char* body;
        const char* fault;
    } cases[] = {
        {R"({"ok":{"md5":"a","size":1},"../lua/fwk/zvfwk.lua":{"md5":"a","size":1}})", "a parent segment"},
        {R"({"is_check_conf":{"md5":"a","size":1}})", "a launcher key"},
        {R"({"fwk":{"md5":"a","size":1}})", "a launcher key"},
        {R"({"":{"md5":"a","size":1}})", "an empty name"},
        {R"({"/etc/x":{"md5":"a","size":1}})", "an absolute name"},
        {R"({"a\\b":{"md5":"a","size":1}})", "a backslash"},
        {R"({"a\u0000b":{"md5":"a","size":1}})", "a NUL"},
        {R"({"x_isUnzip":{"md5":"a","size":1}})", "an unzip mark"},
        {R"({"x_difhot":{"md5":"a","size":1}})", "a differential key"},
        {R"({"a":{"size":1}})", "no md5"},
        {R"({"a":{"md5":"x"}})", "no size"},
        {R"({"a":{"md5":"x","size":-1}})", "a negative size"},
        {R"({"a":{"md5":"x","size":1.5}})", "a fraction"},
        {R"({"a":{"md5":"x","size":"1"}})", "a size as text"},
        {R"({"a":"x"})", "an entry that is not an object"},
        {R"([1])", "not an object"},
        {R"({"a":)", "not JSON"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(LauncherPatchList::ParsePackageList(c.body, "/tmp/zip").entries) << c.fault;
        EXPECT_FALSE(
            LauncherPatchList::ParseBundleList(std::string(R"({"res_list":)") + c.body + "}", "/tmp/ab")
                .entries)
            << c.fault;
    }
    EXPECT_FALSE(LauncherPatchList::ParseBundleList(R"({"updata_res_list":{}})", "/tmp/ab").entries);
    auto good = LauncherPatchList::ParsePackageList(
        R"({"b":{"md5":"x","size":2},"a/c":{"md5":"y","size":3}})", "/tmp");
    ASSERT_TRUE(good.entries);
    EXPECT_EQ((*good.entries)[1].name, "a/c");
}

// The plain lists the server writes take a quick pass of their own; every other text goes to the
// full JSON parser. Both must read a list alike.
TEST(LauncherPatchListTest, ListsOutsideThePlainFormReadAsJson) {
    struct Case {
        const char* body;  // a package list
        const char* fault;
        bool usable;
        std::string name, md5;
        int64_t size;
    } cases[] = {
        {R"({"a":{"md5":"x","size":1}})", "the plain form", true, "a", "x", 1},
        {R"({"a\u0062":{"md5":"\u0078","size":1}})", "escapes not decoded", true, "ab", "x", 1},
        {"\xEF\xBB\xBF{\"a\":{\"md5\":\"x\",\"size\":1}}", "a byte order mark refused", true, "a", "x", 1},
        {R"({"a":{"md5":"x","size":1e3}})", "an exponent refused", true, "a", "x", 1000},
        {R"({"a":{"md5":"x","size":2.0}})", "a whole fraction refused", true, "a", "x", 2},
        {R"({"a":{"md5":"x","size":9223372036854775807}})", "the largest size refused", true, "a", "x",
         INT64_MAX},
        {" {\"a\" :\n{ \"size\" : 3 ,\t\"md5\" : \"y\" } }\r\n", "white space or member order", true, "a",
         "y", 3},
        {R"({"a":{"extra":[1,-2,{"b":null,"c":[true,false]}],"md5":"x","size":1}})", "nested members", true,
         "a", "x", 1},
        {R"({"a":{"md5":"x","md5":5,"size":1,"size":"s"}})", "a second md5 or size read", true, "a", "x", 1},
        {R"({"d/a":{"md5":"x","size":1}})", "a name with a folder", true, "d/a", "x", 1},
        {R"({"a":{"md5":5,"md5":"x","size":1}})", "the first md5 not the one read", false, "", "", 0},
        {R"({"a":{"md5":"x","size":9223372036854775808}})", "a size past the range", false, "", "", 0},
        {R"({"a":{"md5":"x","size":01}})", "a leading zero", false, "", "", 0},
        {R"({"a":{"md5":"x","size":1},})", "a trailing comma", false, "", "", 0},
        {R"({"a":{"md5":"x","size":1}} x)", "text after the list", false, "", "", 0},
        {"{\"a\":{\"md5\":\"x\ty\",\"size\":1}}", "a control byte in a string", false, "", "", 0},
        {R"({"a":{"md5":"x","size":1}/*c*/})", "a comment", false, "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        auto read = LauncherPatchList::ParsePackageList(c.body, "/tmp/zip");
        ASSERT_EQ(read.entries.has_value(), c.usable);
        if (!c.usable) continue;
        ASSERT_EQ(read.entries->size(), 1u);
        EXPECT_EQ((*read.entries)[0].name, c.name);
        EXPECT_EQ((*read.entries)[0].md5, c.md5);
        EXPECT_EQ((*read.entries)[0].size, c.size);
    }
    // The first "res_list" of a bundle list is the list; what comes before it is skipped.
    auto bundles = LauncherPatchList::ReadBundleList(
        R"({"updata_res_list":{"z":{"md5":1}},"res_list":{"a":{"md5":"x","size":1},"b":{"md5":"y","size":2}},)"
        R"("res_list":{"c":{"md5":"z","size":3}}})",
        "/tmp/ab");
    ASSERT_TRUE(bundles.listing);
    ASSERT_EQ(bundles.listing->count(), 2u);
    EXPECT_EQ(bundles.listing->name(1), "b");
    EXPECT_EQ(bundles.listing->md5(1), "y");
    EXPECT_EQ(bundles.listing->size(1), 2);
}

TEST_F(LauncherPatchTest, AHostileBundleListIsRefusedWithTheRetryDialogAndNothingWritten) {
    Serve("oss/ver/android/ver_v1_0/res_list.json",
          R"({"res_list":{"good":{"md5":"a","size":1},"../lua/fwk/zvfwk.lua":{"md5":"a","size":1}}})");
    ServePackages("hotzip/c1", {});
    onDialog = [this](const Shown&) {
        // The retry: the list is mended on the server before OK.
        ServeBundles({{"good", "g"}});
    };
    auto r = Drive();
    ASSERT_TRUE(r->isDone());
    ASSERT_GE(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, Language_config::titleTextHttpError);
    EXPECT_EQ(dialogs[0].content, Language_config::contentTextHttpError);
    EXPECT_EQ(server.RequestCount("/oss/ver/android/ver_v1_0/res_list.json"), 2);
    EXPECT_FALSE(fs::exists(LauncherTool::dst_lua + "/fwk/zvfwk.lua"));
    EXPECT_EQ(ReadFile(LauncherTool::dst_ab + "/good"), "g");
}

TEST_F(LauncherPatchTest, AHostilePackageListIsRefusedWholeBeforeAnythingIsQueued) {
    ServeBundles({});
    std::string a = ZipOf({{"config/a.lua", "a"}});
    Serve("oss/hotzip/c1/res_list.json",
          R"({"a":{"md5":")" + Md5Of(a) + R"(","size":1},"is_check_conf":{"md5":"x","size":1}})");
    Serve("oss/hotzip/c1/config/a.zip", a);
    stopAnswering = true;
    auto r = Drive();
    EXPECT_FALSE(r->isDone());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, Language_config::titleTextHttpError);
    EXPECT_TRUE(LauncherPatch::PatchList().empty());
    EXPECT_EQ(server.RequestCount("/oss/hotzip/c1/config/a.zip"), 0);
    EXPECT_EQ(Pref("a"), "");
    EXPECT_EQ(Pref("is_check_conf"), "");
}

TEST_F(LauncherPatchTest, OnlineParametersMissingOrOfTheWrongTypeAreRefused) {
    struct Case {
        const char* data;
        const char* fault;
    } cases[] = {
        {R"({"qel_size":"big"})", "a size as other text"},
        {R"({"ver":"../x"})", "a version that leaves its folder"},
        {R"({"qel_ver":"is_check_src"})", "a version that is a launcher key"},
        {R"({"ver":{}})", "a version of the wrong type"},
        {R"({"oss_path":"file:///etc"})", "an address that is not http(s)"},
        {R"({"urls":{"game_ver":"../../g"}})", "an override that leaves its folder"},
    };
    for (const Case& c : cases) {
        SetData(c.data);
        std::string why;
        EXPECT_FALSE(LauncherPatch::ReadParams(&why)) << c.fault;
        EXPECT_FALSE(why.empty());
    }
    SetData("{}");
    JsonValue d = Launcher_param::onlineParamDic;
    JsonValue without = JsonValue::MakeObject();
    for (const auto& [k, v] : d.members())
        if (k != "game_size") without.Set(k, v);
    Launcher_param::onlineParamDic = without;
    EXPECT_FALSE(LauncherPatch::ReadParams());
    // The pass shows the failed request's dialog and fetches nothing.
    stopAnswering = true;
    auto r = Drive();
    EXPECT_FALSE(r->isDone());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, Language_config::titleTextHttpError);
    EXPECT_EQ(server.RequestCount("/oss/ver/android/ver_v1_0/res_list.json"), 0);
}

}  // namespace
