// label: integration
// The packaged bundle pages: the first installation and its records, the re-unpack rule as a
// table, unusable lists, and a page that fails once or always.
#include <filesystem>

#include "engine/WebRequest.h"

#include "launcher/LauncherInstallRetry.h"
#include "launcher/LauncherLocalRes.h"
#include "launcher/PreferenceKeys.h"
#include "tests/launcher/LauncherPhaseFixture.h"

using namespace VornEngine;
namespace fs = std::filesystem;
using End = LauncherLocalRes::StepEnd;

namespace {

// The package holds two page archives: a.ab and b.ab in the first, c.ab in the second. The tests
// change this package, the versions or the stored preferences, run the step and then look at the
// unpacked files, the records and the log.
class LauncherLocalResBundleTest : public VornTest::LauncherPhaseFixture {
protected:
    void SetUp() override {
        LauncherPhaseFixture::SetUp();
        // The version that gets recorded is the part from the "v" on, so this package counts as
        // v3_2.
        LauncherTool::ab_pack_ver = "abc_v3_2";
        LauncherLocalRes::launcher = launcher;
        Package(R"({"res_list":{"a.ab":{"md5":"m-a"},"b.ab":{"md5":"m-b"},"c.ab":{"md5":"m-c"}}})",
                R"({"zip_count":2,"ab_count":3})");
        WriteZip(package / "local_zip/ab1.zip", {{"a.ab", "A"}, {"b.ab", "B"}});
        WriteZip(package / "local_zip/ab2.zip", {{"c.ab", "C"}});
    }
    // The spaces and the line break around the resource list are there on purpose: the reader has
    // to accept them.
    void Package(const std::string& resList, const std::string& zipList) {
        VornTest::WriteFile(package / "local_zip/res_list.json", "  " + resList + "\n");
        VornTest::WriteFile(package / "local_zip/zip_list.json", zipList);
    }
    // Returns nothing when the step stops at a dialog instead of ending, so comparing the result
    // with End::Done also fails for an unexpected dialog.
    std::optional<End> Bundle() {
        // An end left by an earlier run would satisfy the wait at once, so it is cleared before
        // the step starts.
        end.reset();
        LauncherLocalRes::BundleStep()->OnResult([this](End e) { end = e; });
        EXPECT_TRUE(Run([&] { return end.has_value() || DialogShown(); }));
        return end;
    }
    std::optional<End> end;  // a member: the step may end at the tear-down
    // The file c.ab comes from the last page, so its presence means the step got through to the
    // end and not just through the first archive.
    bool Unpacked() const { return fs::exists(LauncherTool::dst_ab + "/c.ab"); }
};

TEST_F(LauncherLocalResBundleTest, AFirstStartUnpacksEveryPageAndRecordsIt) {
    int goesOn = 0;
    LauncherLocalRes::UnZip_ab([&] { ++goesOn; });
    ASSERT_TRUE(Run([&] { return goesOn > 0; }));
    EXPECT_EQ(VornTest::ReadFile(LauncherTool::dst_ab + "/a.ab"), "A");
    EXPECT_EQ(VornTest::ReadFile(LauncherTool::dst_ab + "/c.ab"), "C");
    // The digests are copied from the list and not computed: "m-a" is no MD5 of "A", and the step
    // still ends well. The list is therefore what later comparisons of these records rest on.
    for (auto [name, md5] : {std::pair{"a.ab", "m-a"}, {"b.ab", "m-b"}, {"c.ab", "m-c"}})
        EXPECT_EQ(Pref(name), md5);
    EXPECT_EQ(Pref(PreferenceKeys::local_ver), "v3_2");
    EXPECT_EQ(Pref(PreferenceKeys::first_check_ab), "0");
    EXPECT_EQ(Pref(PreferenceKeys::local_ab_isUnzip), "isUnzip");
    // After the run the page counter stands at the number of archives and the bundle counter at
    // the number of bundles, matching zip_count and ab_count.
    EXPECT_EQ(LauncherLocalRes::ab_page, 2);
    EXPECT_EQ(LauncherLocalRes::cur_ab_count, 3);
    EXPECT_EQ(ui->proText->text, "100%");
    std::string page1 = WebRequest::FileUri(package / "local_zip/ab1.zip");
    std::string page2 = WebRequest::FileUri(package / "local_zip/ab2.zip");
    // Comparing the whole sequence shows the order of the phases and that each page was started
    // exactly once.
    EXPECT_EQ(LoggedOf({"开始解析解压相关逻辑", "解析是否解压完毕 ", "开始解压ab_zip", page1, page2}),
              (std::vector<std::string>{"开始解析解压相关逻辑", "解析是否解压完毕 ", "开始解压ab_zip", page1,
                                        page2}));
    EXPECT_EQ(ui->tipText->text, "正在解压资源(此过程不消耗任何流量)");
    EXPECT_EQ(goesOn, 1);
}

// The value "1" has no version part. The first start still unpacks and records the digests, but
// writes no installed version; the next start has nothing to compare and skips the step.
TEST_F(LauncherLocalResBundleTest, WithoutAPackagedVersionTheBundlesAreRecordedAndLaterSkipped) {
    LauncherTool::ab_pack_ver = "1";
    ASSERT_EQ(Bundle(), End::Done);
    EXPECT_TRUE(Unpacked());
    EXPECT_EQ(Pref("a.ab"), "m-a");
    EXPECT_EQ(Pref(PreferenceKeys::local_ver), "<missing>");
    EXPECT_EQ(Pref(PreferenceKeys::first_check_ab), "<missing>");
    // With the files gone, a second unpacking would be visible. The step stays skipped all the
    // same, so it decides by its records and not by what is on disk.
    fs::remove_all(LauncherTool::dst_ab);
    // The first run's lines are dropped so that the checks below see only the second run.
    logs.clear();
    ASSERT_EQ(Bundle(), End::Done);
    EXPECT_FALSE(Unpacked());
    EXPECT_TRUE(Logged("未填本地版本号，不检测直接跳过"));
    EXPECT_FALSE(Logged("apk最新ab版本号false"));
}

// Bundles already installed are unpacked again when the package is newer than the installed
// version and the server's first number is not behind the package's. The first number weighs more:
// v4_0 beats v3_9 although 0 is less than 9. With v3_2 packaged and the server at v2_9 nothing is
// unpacked. A version that cannot be read leads to a skip, with a log line that names it.
TEST_F(LauncherLocalResBundleTest, TheReUnpackRule) {
    struct Case {
        const char* name;
        const char* ab_pack_ver;
        const char* local_ver;  // null: missing
        const char* online;     // null: missing
        bool again;
        const char* line;  // a line the rule logs (or "")
    } cases[] = {
        {"equal versions", "abc_v3_2", "v3_2", "v3_5", false, "本地已经解压ab版本号3_2"},
        {"a newer package", "abc_v3_2", "v3_1", "v3_5", true,
         "对比版本相关，本地安卓ab版本比当前已安装ab版本新，开始解压ab文件"},
        {"a newer major", "abc_v4_0", "v3_9", "v4_0", true, ""},
        {"the server's first number is behind", "abc_v3_2", "v2_9", "v2_9", false, ""},
        {"an older package", "abc_v3_2", "v3_3", "v3_5", false, ""},
        {"no version installed", "abc_v3_2", nullptr, "v3_5", true, "还没热更"},
        {"an installed version without v", "abc_v3_2", "3_2", "v3_5", false,
         "最新版本号不符合规则，直接跳过覆盖安装逻辑处理"},
        {"an empty installed version", "abc_v3_2", "", "v3_5", false,
         "最新版本号不符合规则，直接跳过覆盖安装逻辑处理"},
        {"a package version that does not parse", "abc_v3_x", "v3_1", "v3_5", false,
         "版本号无法解析，跳过: ab_pack_ver abc_v3_x"},
        {"a package version without parts", "abc", "v3_1", "v3_5", false,
         "版本号无法解析，跳过: ab_pack_ver abc"},
        {"an installed version that does not parse", "abc_v3_2", "vX_1", "v3_5", false,
         "版本号无法解析，跳过: local_ver vX_1"},
        {"an installed version without a minor", "abc_v3_2", "v3", "v3_5", false,
         "版本号无法解析，跳过: local_ver v3"},
        {"no online version", "abc_v3_2", "v3_1", nullptr, false, "版本号无法解析，跳过: ver "},
        {"an online version that does not parse", "abc_v3_2", "v3_1", "vv_1", false,
         "版本号无法解析，跳过: ver vv_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already set the fixture up, so each row tears it down first and starts
        // with no files, preferences or log lines from the row before.
        TearDown();
        SetUp();
        LauncherTool::ab_pack_ver = c.ab_pack_ver;
        // This marks the first installation as done. Without it, every row would unpack as a first
        // start and the rule would not be reached.
        Preferences::SetString(PreferenceKeys::local_ab_isUnzip, "isUnzip");
        // A missing version and an empty one are different cases: the missing one leads to
        // unpacking, the empty one breaks the format and is skipped.
        if (c.local_ver) Preferences::SetString(PreferenceKeys::local_ver, c.local_ver);
        if (c.online) Online("ver", c.online);
        // Each row ends in Done, including the unreadable versions, so a skip lets the launcher go
        // on and is not treated as a failure.
        ASSERT_EQ(Bundle(), End::Done);
        EXPECT_EQ(Unpacked(), c.again);
        EXPECT_EQ(Pref(PreferenceKeys::local_ab_isUnzip), "isUnzip");
        if (*c.line) {
            EXPECT_TRUE(Logged(c.line));
        }
        // A skip must leave the installed version as it was, even when it is malformed, so that
        // the next start decides from the same value.
        if (!c.again) {
            EXPECT_EQ(Pref(PreferenceKeys::local_ver), c.local_ver ? c.local_ver : "<missing>");
        }
    }
}

// The rule as it stands: while the server's version stays behind the package's minor, each
// start unpacks the bundles again (the hand-over writes the server's version over the package's).
TEST_F(LauncherLocalResBundleTest, TheBundlesAreUnpackedAgainAtEveryStartWhileTheServerIsBehind) {
    // Only the server's first number is compared with the package's, so v3_1 does not hold back a
    // package of v3_2. The first pass is a first installation; the second and third find v3_1
    // installed, which is older than v3_2, and unpack again.
    Online("ver", "v3_1");
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        // The earlier files are removed so that Unpacked() can only be true through the work of
        // this start.
        fs::remove_all(LauncherTool::dst_ab);
        ASSERT_EQ(Bundle(), End::Done);
        EXPECT_TRUE(Unpacked());
        EXPECT_EQ(Pref(PreferenceKeys::local_ver), "v3_2");
        Preferences::SetString(PreferenceKeys::local_ver, "v3_1");  // the hand-over
    }
}

// Both lists have to be usable before anything is unpacked or recorded. The page archives are
// present in each row, so the skip comes from the lists alone, and the launcher still goes on to
// its next phase.
TEST_F(LauncherLocalResBundleTest, AnUnusableListSkipsTheStepAndRecordsNothing) {
    struct Case {
        const char* name;
        const char* resList;  // null: the file is missing
        const char* zipList;
    } cases[] = {
        {"res_list.json missing", nullptr, R"({"zip_count":2,"ab_count":3})"},
        {"res_list.json not JSON", "{res", R"({"zip_count":2,"ab_count":3})"},
        {"res_list.json a list", "[1]", R"({"zip_count":2,"ab_count":3})"},
        {"no res_list object", R"({"other":1})", R"({"zip_count":2,"ab_count":3})"},
        {"zip_list.json missing", R"({"res_list":{"a.ab":{"md5":"m"}}})", nullptr},
        {"zip_list.json not JSON", R"({"res_list":{"a.ab":{"md5":"m"}}})", "zip"},
        {"zip_count 0", R"({"res_list":{"a.ab":{"md5":"m"}}})", R"({"zip_count":0,"ab_count":3})"},
        {"zip_count negative", R"({"res_list":{"a.ab":{"md5":"m"}}})", R"({"zip_count":-1,"ab_count":3})"},
        {"zip_count missing", R"({"res_list":{"a.ab":{"md5":"m"}}})", R"({"ab_count":3})"},
        {"zip_count not a number", R"({"res_list":{"a.ab":{"md5":"m"}}})",
         R"({"zip_count":"x","ab_count":3})"},
        {"ab_count missing", R"({"res_list":{"a.ab":{"md5":"m"}}})", R"({"zip_count":1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // SetUp has written two good lists, so they are removed first; a null in the table then
        // really leaves the file missing.
        fs::remove(package / "local_zip/res_list.json");
        fs::remove(package / "local_zip/zip_list.json");
        if (c.resList) VornTest::WriteFile(package / "local_zip/res_list.json", c.resList);
        if (c.zipList) VornTest::WriteFile(package / "local_zip/zip_list.json", c.zipList);
        // A value the step would not write itself: finding it unchanged afterwards proves that the
        // step did not touch the record.
        Preferences::SetString(PreferenceKeys::local_ab_isUnzip, "notUnzip");
        int goesOn = 0;
        LauncherLocalRes::UnZip_ab([&] { ++goesOn; });
        ASSERT_TRUE(Run([&] { return goesOn > 0; }));
        EXPECT_EQ(Pref(PreferenceKeys::local_ab_isUnzip), "notUnzip");
        EXPECT_EQ(Pref("a.ab"), "<missing>");
        EXPECT_EQ(Pref(PreferenceKeys::local_ver), "<missing>");
        EXPECT_FALSE(fs::exists(LauncherTool::dst_ab + "/a.ab"));
    }
}

// An empty list is a valid one and differs from a missing one: the step is marked as done, so
// later starts do not try again. It is noticed before the counts are needed, because the "{}"
// given here for the zip list would fail for its missing counts. No version is recorded, as
// nothing was installed.
TEST_F(LauncherLocalResBundleTest, AnEmptyListEndsTheStepAsUnpacked) {
    Package(R"({"res_list":{}})", "{}");
    ASSERT_EQ(Bundle(), End::Done);
    EXPECT_EQ(Pref(PreferenceKeys::local_ab_isUnzip), "isUnzip");
    EXPECT_EQ(Pref(PreferenceKeys::local_ver), "<missing>");
    EXPECT_FALSE(Unpacked());
}

TEST_F(LauncherLocalResBundleTest, APageThatFailsOnceIsUnpackedAtTheNextAttempt) {
    std::string page2 = package / "local_zip/ab2.zip";
    std::vector<uint8_t> good = VornTest::LibZip({{"c.ab", "C"}});
    VornTest::WriteFile(page2, "not an archive");
    // The page is repaired at the moment the retry is logged, so the first attempt is sure to fail
    // and the next is sure to find a good archive, without any timing in the test.
    Log::Subscribe([&](const std::string& m, const std::string&, LogType) {
        // The line is compared with the address of page 2, so a retry of another page would not
        // trigger the repair.
        if (m == "解压失败重新解压" + WebRequest::FileUri(page2))
            VornTest::WriteFile(page2, std::string(good.begin(), good.end()));
    });
    ASSERT_EQ(Bundle(), End::Done);
    EXPECT_TRUE(Unpacked());
    EXPECT_EQ(Pref("c.ab"), "m-c");
    EXPECT_EQ(ui->proText->text, "100%");
    // A failure that a later attempt mends stays hidden from the player.
    EXPECT_FALSE(DialogShown());
}

// With the second archive missing, the step uses up its attempts, asks the player, and starts a
// full new round on OK. Cancel ends it as Quit.
TEST_F(LauncherLocalResBundleTest, APageThatAlwaysFailsEndsInTheRetryDialog) {
    fs::remove(package / "local_zip/ab2.zip");
    auto reads = [&] {
        return std::count_if(logs.begin(), logs.end(), [](const std::string& l) {
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix and ignores the rest of the line, whatever it says.
            return l.rfind("packaged page cannot be read", 0) == 0;
        });
    };
    LauncherLocalRes::BundleStep()->OnResult([this](End e) { end = e; });
    ASSERT_TRUE(Run([&] { return DialogShown(); }));
    EXPECT_EQ(reads(), LauncherInstallRetry::kAttempts);
    EXPECT_EQ(DialogTitle(), "提示");
    EXPECT_EQ(DialogText(), LauncherInstallRetry::contentText);
    EXPECT_TRUE(CancelOffered());
    PressOk();
    ASSERT_TRUE(Run([&] { return DialogShown(); }));
    // The count doubles because OK grants a complete set of attempts again, not just one more.
    EXPECT_EQ(reads(), 2 * LauncherInstallRetry::kAttempts);
    PressCancel();
    ASSERT_TRUE(Run([&] { return end.has_value(); }));
    EXPECT_EQ(end, End::Quit);
    EXPECT_TRUE(Application::isQuitting());
    // The first page's archive is good, yet its bundle has no record: records are written only
    // when all pages have succeeded, so the next start begins again from the first page.
    EXPECT_EQ(Pref("a.ab"), "<missing>");
    EXPECT_EQ(Pref(PreferenceKeys::local_ab_isUnzip), "<missing>");
}

}  // namespace
