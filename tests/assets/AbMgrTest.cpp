// label: integration
// The rules both bundle managers share, run on each: loads with their dependencies from disk
// and from the update file server, references, unloading, failures with their statuses, and
// the queues that every callback leaves exactly once.
#include <filesystem>

#include "tests/assets/AbFixture.h"

namespace VornTest {
namespace {

using VornEngine::Asset;
using VornEngine::AssetType;

// One value of the test parameter. It keeps a function, not a reference, so the manager is looked
// up when a test asks for it.
struct Manager {
    const char* name;
    AbCore& (*core)();
};
// GoogleTest finds this by argument-dependent lookup and prints the manager's name in place of the
// bytes of the struct.
void PrintTo(const Manager& m, std::ostream* os) {
    *os << m.name;
}

class AbMgrRules : public AbFixture, public ::testing::WithParamInterface<Manager> {
protected:
    AbCore& mgr() { return GetParam().core(); }
    // DoLoad of "<name>.txt" from bundle `name`; the texts it called back with go to `got`.
    void Load(const std::string& name, bool async, std::vector<std::string>& got) {
        // The callback keeps a reference to `got`, so a test must see its callbacks arrive before
        // that vector goes out of scope.
        mgr().DoLoad(
            AssetType::TextAsset, name, name + ".txt", [&got](Asset* a) { got.push_back(TextOf(a)); }, async);
    }
    std::vector<std::string> statuses;
    // Records each status as "<status>:<name>", for example "downing:A". The function captures the
    // fixture, whose vector keeps the entries of several loads until a test clears it.
    void WatchStatuses() {
        mgr().download_err_func = [this](std::string s, std::string n) { statuses.push_back(s + ":" + n); };
    }
};

// D is reached by two paths, through B and through C, so it is the place where a double load or a
// miscounted reference would show.
const Manifest kDiamond = {{"A", {"B", "C"}}, {"B", {"D"}}, {"C", {"D"}}, {"D", {}}};

// There is no Pump between the load and the checks: a chain that lies wholly on disk must be
// finished when DoLoad returns.
TEST_P(AbMgrRules, SynchronousChainCompletesBeforeDoLoadReturns) {
    Setup(mgr(), {{"A", {"B"}}, {"B", {"C"}}, {"C", {}}});
    std::vector<std::string> got;
    Load("A", false, got);
    EXPECT_EQ(got, std::vector<std::string>{"text of A"});
    // Each record holds one reference on each direct dependency; the request holds A.
    EXPECT_EQ(Counts(mgr()), (std::map<std::string, int>{{"A", 1}, {"B", 1}, {"C", 1}, {"ab", 1}}));
    EXPECT_EQ(mgr().abDic["C"]->state, AbState::Loaded);
}

TEST_P(AbMgrRules, DiamondWithADownloadedDependencyCallsBackOnce) {
    WriteManifest(kDiamond);
    for (auto n : {"A", "B", "C"}) OnDisk(n);
    OnServer("D");
    mgr().Init();
    // D is missing from the disk in the first round, so even the synchronous request has to wait
    // for a download and needs the Pump below.
    for (bool async : {false, true}) {
        SCOPED_TRACE(async);
        std::vector<std::string> got;
        Load("A", async, got);
        ASSERT_TRUE(Pump([&] { return !got.empty(); }));
        // Further turns of the engine give a second, wrong callback the chance to arrive before
        // the exact comparison.
        for (int i = 0; i < 5; ++i) Pump([] { return true; });
        EXPECT_EQ(got, std::vector<std::string>{"text of A"});
        EXPECT_EQ(mgr().abDic["D"]->refCount, 2);  // held by B and by C
        // Releasing A unloads it, which releases B and C, and each of those gives back one of D's
        // two references.
        mgr().SubAbRef("A");
        EXPECT_EQ(Counts(mgr()), (std::map<std::string, int>{{"ab", 1}}));
    }
    EXPECT_EQ(server->RequestCount("/" + ServerPath("D")), 1);  // the second round loads it from disk
}

TEST_P(AbMgrRules, RepeatedLoadsAndReleasesLeaveOnlyTheManifest) {
    Setup(mgr(), kDiamond);
    std::vector<std::string> got;
    // The modes alternate: synchronous, asynchronous, synchronous.
    for (int i = 0; i < 3; ++i) Load("A", i % 2 == 1, got);
    ASSERT_TRUE(Pump([&] { return got.size() == 3; }));
    // Three requests make three references on A, so the bundle may go only after the third
    // release.
    EXPECT_EQ(mgr().abDic["A"]->refCount, 3);
    for (int i = 0; i < 3; ++i) mgr().SubAbRef("A");
    EXPECT_EQ(Counts(mgr()), (std::map<std::string, int>{{"ab", 1}}));
    // The engine's own list is checked as well as the records, since a bundle could lose its
    // record and still be open. The one left is the manifest's.
    EXPECT_EQ(VornEngine::AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
}

TEST_P(AbMgrRules, ASharedDependencyStaysWhileEitherDependentIsLoaded) {
    Setup(mgr(), {{"X", {"D"}}, {"Y", {"D"}}, {"D", {}}});
    std::vector<std::string> got;
    Load("X", false, got);
    Load("Y", false, got);
    mgr().SubAbRef("X");
    // An ASSERT, because the next lines read through the record. D went from two references to one
    // when X was unloaded.
    ASSERT_TRUE(mgr().abDic.count("D"));
    EXPECT_TRUE(mgr().abDic["D"]->ab);
    EXPECT_EQ(mgr().abDic["D"]->refCount, 1);
    mgr().SubAbRef("Y");
    EXPECT_FALSE(mgr().abDic.count("D"));
}

TEST_P(AbMgrRules, UnloadDuringAnAsyncLoadWaitsForItsEnd) {
    Setup(mgr(), {{"A", {"B"}}, {"B", {}}});
    std::vector<std::string> got;
    // The engine is not pumped between this load and the release, so the release meets a load in
    // progress.
    Load("A", true, got);
    mgr().SubAbRef("A");  // the count reaches zero while the bundle loads
    EXPECT_TRUE(mgr().abDic.count("A"));
    // The callback still runs and still gets its asset, although no reference is left. The unload
    // takes place after that.
    ASSERT_TRUE(Pump([&] { return !got.empty(); }));
    EXPECT_EQ(got, std::vector<std::string>{"text of A"});
    EXPECT_EQ(Counts(mgr()), (std::map<std::string, int>{{"ab", 1}}));
    EXPECT_TRUE(EveryBundleHasARecord(mgr()));
    // Asked directly, the unload waits the same way.
    Load("A", true, got);
    // The request's reference is still held here, so this call removes the record whatever its
    // count, but not before the load has ended.
    mgr().UnLoadItem("A");
    ASSERT_TRUE(Pump([&] { return got.size() == 2; }));
    EXPECT_FALSE(mgr().abDic.count("A"));
    EXPECT_TRUE(EveryBundleHasARecord(mgr()));
}

// Each row: a load that fails, what the scripts hear, and that the next request succeeds once
// the cause is gone.
struct FailureCase {
    // breakIt runs after Init and before the loads, mendIt after both failing rounds. An empty
    // list of statuses means that none is checked for the row.
    const char* what;
    std::function<void(AbMgrRules&)> breakIt;
    std::function<void(AbMgrRules&)> mendIt;
    std::vector<std::string> statuses;
};

TEST_P(AbMgrRules, AFailedLoadDrainsItsQueuesReportsAndCanRetry) {
    // The digest function takes a path, so the bytes go through a temporary file.
    auto md5Of = [](const std::string& bytes) {
        TempFolder t;
        WriteFile(t / "f", bytes);
        return ZVFwk::Core::Extension::EncodeMd5File(t / "f", true);
    };
    const std::vector<FailureCase> cases = {
        {"no bundle anywhere (server 404)",
         [](AbMgrRules&) {},
         [](AbMgrRules& t) { t.OnServer("B"); },
         {"Request finished Successfully, but the server sent an error. Status Code: 404-Not Found "
          "Message: "}},
        {"md5_err after the download",
         [&](AbMgrRules& t) {
             t.OnServer("B");
             // An MD5 digest in hex has 32 digits, so no download can match this entry.
             Launcher_param::res_list = R"({"updata_res_list":{"B":{"md5":"0123"}}})";
         },
         [&](AbMgrRules&) {
             // The file on the server stays as it is. Only the list is corrected, to the digest of
             // the bytes that OnServer wrote.
             Launcher_param::res_list =
                 std::string(R"({"updata_res_list":{"B":{"md5":")") + md5Of(BundleBytes("B")) + "\"}}}";
         },
         {"md5_err:B"}},
        {"damaged file on disk",
         [](AbMgrRules& t) { WriteFile(t.AbFolder() + "B", "VNAB garbage"); },
         [](AbMgrRules& t) { t.OnDisk("B"); },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets new folders and a new server, so no file of the row before can hide the
        // failure. The statuses belong to the test object and have to be cleared separately.
        TearDown();
        SetUp();
        statuses.clear();
        WriteManifest({{"A", {"B"}}, {"B", {}}});
        // A itself is sound and on disk in every row. The fault lies in B, so the failure has to
        // reach A's callers through the dependency.
        OnDisk("A");
        mgr().Init();
        WatchStatuses();
        c.breakIt(*this);
        // The second round doubles as a retry while the cause still exists, on the same records
        // and without a Reset.
        for (bool async : {false, true}) {
            std::vector<std::string> got;
            // Two requests for the same bundle: each needs its own answer, so neither may be left
            // in a queue when the load fails.
            Load("A", async, got);
            Load("A", async, got);
            ASSERT_TRUE(Pump([&] { return got.size() == 2; }));
            for (int i = 0; i < 3; ++i) Pump([] { return true; });
            EXPECT_EQ(got, (std::vector<std::string>{"none", "none"}));
            // Back at Init, the record can start another load. Left in a loading state, it would
            // make the next request wait for an end that never comes.
            EXPECT_EQ(mgr().abDic["B"]->state, AbState::Init);
            // The condition narrows the check to the digest row, where the rejected download must
            // not stay on disk. In the damaged-file row the bad file may still be there.
            EXPECT_FALSE(std::filesystem::exists(AbFolder() + "B") &&
                         c.what == std::string("md5_err after the download"));
        }
        if (!c.statuses.empty()) {
            ASSERT_FALSE(statuses.empty());
            // A prefix is compared because the recorded text goes on with the rest of the message
            // and the bundle's name. The first entry is enough, as the repeated requests may
            // report again.
            EXPECT_EQ(statuses[0].substr(0, c.statuses[0].size()), c.statuses[0]);
        }
        // Neither Init nor Reset follows, so the records that failed have to recover by
        // themselves.
        c.mendIt(*this);
        std::vector<std::string> got;
        Load("A", true, got);
        ASSERT_TRUE(Pump([&] { return !got.empty(); }));
        EXPECT_EQ(got, std::vector<std::string>{"text of A"});
        EXPECT_EQ(mgr().abDic["B"]->state, AbState::Loaded);
    }
}

// The second request for the file is refused at once: its callback gets no asset, the status is
// "downing", and its record returns to Init. The first manager's download is not disturbed and
// delivers.
TEST_P(AbMgrRules, DowningWhileTheOtherManagerFetchesTheSameFile) {
    WriteManifest({{"A", {}}});
    OnServer("A");
    AbMgr::core().Init();
    // A bundle file loads once in the engine: the second manager reads its own copy of the
    // manifest, then makes its records in the shared folder.
    std::filesystem::create_directories(data / "v2");
    std::filesystem::copy_file(AbFolder() + "ab", data / "v2/ab");
    AbMgrV2::core().ab_path = data / "v2/";
    AbMgrV2::core().Init();
    AbMgrV2::core().ab_path = AbFolder();
    WatchStatuses();
    // Picks whichever manager is not under test, by address, so both directions are covered by the
    // two parameter values.
    AbCore& other = &mgr() == &AbMgr::core() ? AbMgrV2::core() : AbMgr::core();
    std::vector<std::string> first, got;
    other.DoLoad(
        AssetType::TextAsset, "A", "A.txt", [&](Asset* a) { first.push_back(TextOf(a)); }, true);
    Load("A", true, got);
    // Checked without a Pump, since the refusal comes before DoLoad returns.
    EXPECT_EQ(got, std::vector<std::string>{"none"});
    EXPECT_EQ(statuses, std::vector<std::string>{"downing:A"});
    EXPECT_EQ(mgr().abDic["A"]->state, AbState::Init);
    ASSERT_TRUE(Pump([&] { return !first.empty(); }));
    EXPECT_EQ(first, std::vector<std::string>{"text of A"});
    other.Reset();
}

TEST_P(AbMgrRules, NamesStayInTheBundleFolderAndAreEncodedInTheAddress) {
    WriteManifest({{"ui/a b", {}}, {"ok", {"../evil"}}, {"../evil", {}}});
    OnServer("ui/a b");
    mgr().Init();
    std::vector<std::string> got;
    // A step to the parent, an absolute path, a path that leaves the folder half way along, and an
    // empty name. Each is answered with no asset before DoLoad returns.
    for (const char* bad : {"../x", "/etc/passwd", "a/../../x", ""}) {
        got.clear();
        mgr().DoLoad(
            AssetType::TextAsset, bad, "x", [&](Asset* a) { got.push_back(TextOf(a)); }, false);
        EXPECT_EQ(got, std::vector<std::string>{"none"}) << bad;
    }
    got.clear();
    OnDisk("ok");
    Load("ok", false, got);  // its dependency's name leaves the folder: the load fails
    EXPECT_EQ(got, std::vector<std::string>{"none"});
    got.clear();
    Load("ui/a b", true, got);
    ASSERT_TRUE(Pump([&] { return !got.empty(); }));
    EXPECT_EQ(got, std::vector<std::string>{"text of ui/a b"});
    // The address went out encoded (a raw space is no address); the server records it decoded.
    EXPECT_EQ(server->RequestCount("/ver/android/ver_7/ab_updata/ui/a%20b") +
                  server->RequestCount("/ver/android/ver_7/ab_updata/ui/a b"),
              1);
    // The name contains a subfolder, which the download has to create inside the bundle folder.
    EXPECT_TRUE(std::filesystem::exists(AbFolder() + "ui/a b"));
}

TEST_P(AbMgrRules, ManifestGatesLoadsAndIsNeverUnloadedByACount) {
    std::vector<std::string> got;
    mgr().Init();  // no manifest on disk or server
    EXPECT_FALSE(mgr().isInit);
    // Without a manifest the dependencies are unknown, so the request fails at once instead of
    // waiting for one.
    Load("A", false, got);
    EXPECT_EQ(got, std::vector<std::string>{"none"});
    // Starts over from the failed Init, so the counts below come from the Init calls that find a
    // manifest.
    mgr().Reset();
    Setup(mgr(), {{"A", {}}});
    mgr().Init();
    EXPECT_EQ(mgr().abDic["ab"]->refCount, 1);  // Init twice loads once and takes one reference
    // The first release takes the count from 1 to 0 and the second leaves it at 0. An ordinary
    // bundle would be unloaded at zero, but every load needs the manifest.
    mgr().SubAbRef("ab");
    mgr().SubAbRef("ab");
    EXPECT_TRUE(mgr().abDic.count("ab"));
    EXPECT_EQ(mgr().abDic["ab"]->refCount, 0);
    EXPECT_TRUE(mgr().GetManifest());
}

TEST_P(AbMgrRules, ACycleEndsWithAnErrorNotAStackOverflow) {
    // With its loop protection on, AbMgrV2 loads a cycle successfully. Switched off, it has to end
    // the cycle with a failure as AbMgr does, so one set of checks fits both.
    if (&mgr() == &AbMgrV2::core()) AbMgrV2::core().loopDepsProtect = false;
    Setup(mgr(), {{"A", {"B"}}, {"B", {"A"}}});
    std::vector<std::string> got;
    Load("A", false, got);
    EXPECT_EQ(got, std::vector<std::string>{"none"});
    // The failed request still holds its reference on A. Releasing it must also undo the
    // references that A and B took on each other, or the pair would keep itself alive.
    mgr().SubAbRef("A");
    EXPECT_EQ(Counts(mgr()), (std::map<std::string, int>{{"ab", 1}}));
}

TEST_P(AbMgrRules, OtherModesCountDownAndUnloadCollectsTheIdle) {
    Setup(mgr(), {{"A", {"B"}}, {"B", {}}, {"C", {}}});
    // In this mode a release lowers the count and unloads nothing, even at zero. Collecting is
    // left to UnLoad.
    mgr().mod = "keep";
    std::vector<std::string> got;
    Load("A", false, got);
    Load("C", false, got);
    mgr().SubAbRef("A");
    mgr().SubAbRef("C");
    mgr().SubAbRef("C");
    // One load and two releases: 1, 0, -1. There is no floor at zero in this mode, and the unload
    // below takes a negative count as idle too.
    EXPECT_EQ(mgr().abDic["C"]->refCount, -1);
    mgr().UnLoad(std::string("C"));
    EXPECT_FALSE(mgr().abDic.count("C"));
    EXPECT_TRUE(mgr().abDic.count("A"));
    // A stands at 0 and is unloaded, which takes B from 1 to 0. B is not collected in the same
    // pass, so a chain needs one pass for each level.
    mgr().UnLoad(std::nullopt);
    EXPECT_EQ(Counts(mgr()),
              (std::map<std::string, int>{{"B", 0}, {"ab", 1}}));  // B fell to zero in the pass
    mgr().UnLoad(std::nullopt);
    EXPECT_EQ(Counts(mgr()), (std::map<std::string, int>{{"ab", 1}}));
}

TEST_P(AbMgrRules, AssetsAreKeptByNameAndAFailedAssetIsNotCached) {
    Setup(mgr(), {{"A", {}}});
    std::vector<std::string> got;
    mgr().DoLoad(
        AssetType::TextAsset, "A", "missing", [&](Asset* a) { got.push_back(TextOf(a)); }, false);
    // A failed lookup leaves no state behind, so a later request for the name would search the
    // bundle again.
    EXPECT_FALSE(mgr().abDic["A"]->assetStateDic.count("missing"));
    mgr().DoLoad(
        AssetType::Object, "A", "A.txt", [&](Asset* a) { got.push_back(TextOf(a)); }, false);
    // The cache goes by name alone: asked for as a Texture, "A.txt" still gives the text asset
    // that the request before it stored.
    mgr().DoLoad(
        AssetType::Texture, "A", "A.txt", [&](Asset* a) { got.push_back(TextOf(a)); }, false);
    EXPECT_EQ(got, (std::vector<std::string>{"none", "text of A", "text of A"}));
    // No type: the bundle is loaded and referenced, nothing is called back.
    mgr().DoLoad(
        std::nullopt, "A", "A.txt", [&](Asset* a) { got.push_back(TextOf(a)); }, false);
    EXPECT_EQ(got.size(), 3u);
    // Four DoLoad calls, four references: the one whose asset was missing and the one without a
    // type count as well.
    EXPECT_EQ(mgr().abDic["A"]->refCount, 4);
}

// The comparison is exact, so the same digest in upper case fails. A missing list, a list that
// cannot be parsed and a list without "updata_res_list" let the file pass, while a listed entry
// without an "md5" does not.
TEST_P(AbMgrRules, ListedDigestsAreCheckedExactlyAndOncePerListText) {
    Setup(mgr(), {{"A", {}}, {"U", {}}});
    std::string md5 = ZVFwk::Core::Extension::EncodeMd5File(AbFolder() + "A", true);
    std::string upper = md5;
    // The cast to unsigned char matters because toupper is undefined for negative values other
    // than EOF.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    auto item = mgr().GetAbItem("A", std::nullopt);
    struct Row {
        std::optional<std::string> list;
        bool ok;
    } rows[] = {
        {std::nullopt, true},
        {"not json", true},
        {R"({"res_list":{}})", true},
        {R"({"updata_res_list":{"A":{"md5":")" + md5 + "\"}}}", true},
        {R"({"updata_res_list":{"A":{"md5":")" + upper + "\"}}}", false},
        {R"({"updata_res_list":{"A":{}}})", false},
    };
    for (auto& r : rows) {
        // Each row installs a different text, so a result kept from the row before would show up
        // as a wrong answer.
        Launcher_param::res_list = r.list;
        EXPECT_EQ(mgr().CheckItemMd5(item), r.ok) << r.list.value_or("(none)");
    }
    std::filesystem::remove(AbFolder() + "A");
    // Row 3 holds the correct digest, so the missing file is the sole reason for the mismatch.
    Launcher_param::res_list = rows[3].list;
    EXPECT_FALSE(mgr().CheckItemMd5(item));  // no digest of a missing file: a mismatch, no throw
}

TEST_P(AbMgrRules, ShowInfoTexts) {
    Setup(mgr(), {{"A", {}}});
    // Setup may already have logged lines of its own, and the comparison below is exact.
    infos.clear();
    // An unknown name logs nothing. A known one gives its count, and no name gives the number of
    // records followed by one "name:count" line each.
    mgr().ShowInfo(std::string("nothing"));
    EXPECT_TRUE(infos.empty());
    mgr().ShowInfo(std::string("ab"));
    mgr().ShowInfo(std::nullopt);
    EXPECT_EQ(infos, (std::vector<std::string>{"refCount=1", "abDic.Count=1\nab:1\n"}));
}

TEST_P(AbMgrRules, OneDownloadServesEveryWaiterInArrivalOrderIntoTheRecordsFolder) {
    WriteManifest({{"A", {}}, {"B", {}}});
    OnServer("A");
    OnServer("B");
    mgr().Init();
    std::vector<std::string> got;
    mgr().DoLoad(
        AssetType::TextAsset, "A", "A.txt", [&](Asset*) { got.push_back("first"); }, true);
    // This request is synchronous, but the file is still being downloaded, so it joins the queue
    // behind the first and is answered after it.
    mgr().DoLoad(
        AssetType::TextAsset, "A", "A.txt", [&](Asset*) { got.push_back("second"); }, false);
    EXPECT_EQ(mgr().GetAbItem("A", std::string("other"))->tag, "A");  // a tag is fixed at creation
    ASSERT_TRUE(Pump([&] { return got.size() == 2; }));
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
    // Two requests make two references, and the GetAbItem call above took the third.
    EXPECT_EQ(mgr().abDic["A"]->refCount, 3);
    EXPECT_EQ(server->RequestCount("/" + ServerPath("A")), 1);
    // A record made after ab_path changed lives, and is downloaded, in the new folder.
    mgr().ab_path = data / "elsewhere/";
    got.clear();
    mgr().DoLoad(
        AssetType::TextAsset, "B", "B.txt", [&](Asset* a) { got.push_back(TextOf(a)); }, true);
    ASSERT_TRUE(Pump([&] { return !got.empty(); }));
    EXPECT_EQ(got, std::vector<std::string>{"text of B"});
    EXPECT_TRUE(std::filesystem::exists(data / "elsewhere/B"));
    EXPECT_FALSE(std::filesystem::exists(AbFolder() + "B"));
}

TEST_P(AbMgrRules, AnUnloadAskedWhileTheQueueDrainsWaitsForTheRestOfIt) {
    Setup(mgr(), {{"A", {"B"}}, {"B", {}}});
    // GetAbItem takes the only reference on A, and LoadAb adds none, so a single release inside
    // the queue brings the count to zero.
    auto item = mgr().GetAbItem("A", std::nullopt);
    std::vector<std::string> seen;
    // Both callbacks are queued before the load starts, so one drain runs them in turn. If the
    // release unloaded A at once, the second would find no bundle.
    item->LoadAbFinishList.push_back([&](AbItem::Ptr i) {
        mgr().SubAbRef("A");  // the count reaches zero in the middle of the queue
        seen.push_back(i->ab ? "loaded" : "none");
    });
    item->LoadAbFinishList.push_back([&](AbItem::Ptr i) { seen.push_back(i->ab ? "loaded" : "none"); });
    mgr().LoadAb(item, nullptr, false, nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "loaded"}));
    EXPECT_EQ(Counts(mgr()), (std::map<std::string, int>{{"ab", 1}}));
    EXPECT_TRUE(EveryBundleHasARecord(mgr()));
}

TEST_P(AbMgrRules, ADirectDownloadOfALoadedRecordKeepsItsBundle) {
    Setup(mgr(), {{"A", {}}});
    OnServer("A");
    std::vector<std::string> got;
    Load("A", false, got);
    auto item = mgr().abDic["A"];
    // Kept for comparison only; the record goes on owning the bundle.
    VornEngine::AssetBundle* before = item->ab.get();
    mgr().DownLoadAB(item, nullptr, false, nullptr);
    // Queued after the download was asked for, this runs when it ends and marks that moment for
    // the Pump. The open bundle must be the same object then, not one reopened from the new file.
    item->LoadAbFinishList.push_back([&](AbItem::Ptr) { got.push_back("queued"); });
    ASSERT_TRUE(Pump([&] { return got.size() == 2; }));
    EXPECT_EQ(item->ab.get(), before);
    EXPECT_EQ(item->state, AbState::Loaded);
    EXPECT_TRUE(EveryBundleHasARecord(mgr()));
}

TEST_P(AbMgrRules, AtlasLookupByName) {
    VornEngine::BundleWriter w;
    // Two pixels by one, at four bytes a pixel, make the 8 bytes.
    w.Add("palette", VornEngine::TextureData{2, 1, std::string(8, '\x7f')});
    w.Add("icons", VornEngine::AtlasData{{{"red", "palette", {0, 0, 1, 1}}}});
    WriteManifest({{"ui", {}}});
    WriteFile(AbFolder() + "ui", w.Finish());
    mgr().Init();
    VornEngine::SpriteAtlas* atlas = nullptr;
    // The cast gives null if the asset has another type, and the ASSERT below stops the test
    // before such a pointer is used.
    mgr().DoLoad(
        AssetType::SpriteAtlas, "ui", "icons",
        [&](Asset* a) { atlas = dynamic_cast<VornEngine::SpriteAtlas*>(a); }, false);
    ASSERT_TRUE(atlas);
    ASSERT_TRUE(mgr().LoadAtlasAsset(atlas, "red"));
    EXPECT_EQ(mgr().LoadAtlasAsset(atlas, "red")->name(), "red");
    // An unknown sprite name and a null atlas both give null, not an error.
    EXPECT_FALSE(mgr().LoadAtlasAsset(atlas, "blue"));
    EXPECT_FALSE(mgr().LoadAtlasAsset(nullptr, "red"));
}

TEST_P(AbMgrRules, ABundleThatAnotherCallerLoadedIsShared) {
    struct Case {
        bool async;
        bool openedDuringTheLoad;  // else before it
        const char* fault;
    } cases[] = {
        {false, false, "a synchronous load is refused the file that another caller holds"},
        {true, false, "an asynchronous load is refused the file that another caller holds"},
        {true, true, "an asynchronous load loses to a caller that opened the file meanwhile"},
    };
    Setup(mgr(), {{"A", {}}});
    for (auto& c : cases) {
        SCOPED_TRACE(c.fault);
        VornEngine::AssetBundle* other = nullptr;
        if (!c.openedDuringTheLoad) other = VornEngine::AssetBundle::Open(AbFolder() + "A");
        std::vector<std::string> got;
        Load("A", c.async, got);
        // The load has started but the engine has not been pumped, so this caller gets the file
        // open before the manager's load can finish.
        if (c.openedDuringTheLoad) other = VornEngine::AssetBundle::Open(AbFolder() + "A");
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(Pump([&] { return !got.empty(); }));
        EXPECT_EQ(got, std::vector<std::string>{"text of A"});
        // The manager takes over the bundle that is already open; it neither fails nor opens a
        // second one.
        EXPECT_EQ(mgr().abDic["A"]->ab.get(), other);
        mgr().SubAbRef("A");
        // This closes the manifest's bundle too, so the manager is reset and reads the manifest
        // again before the next row.
        VornEngine::AssetBundle::UnloadAllAssetBundles(true);
        mgr().Reset();
        mgr().Init();
    }
}

// Runs every test once per manager. The lambda makes the name the suffix of the test, as in
// "Both/AbMgrRules.ShowInfoTexts/AbMgrV2"; it has to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Both, AbMgrRules,
                         ::testing::Values(Manager{"AbMgr", &AbMgr::core},
                                           Manager{"AbMgrV2", &AbMgrV2::core}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace VornTest
