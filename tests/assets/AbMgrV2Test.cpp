// label: integration
// What AbMgrV2 does differently: the download task and its progress, the per-walk loop
// protection, the kept dependency lists, the asset cache switch and IsWifi.
#include <algorithm>
#include <filesystem>

#include "engine/NetworkReachability.h"
#include "tests/assets/AbFixture.h"

namespace VornTest {
namespace {

using VornEngine::Asset;
using VornEngine::AssetType;

// The tests work on the one shared AbMgrV2 core, through the same AbCore interface as the common
// rules.
class AbMgrV2Test : public AbFixture {
protected:
    AbCore& v2() { return AbMgrV2::core(); }
};

TEST_F(AbMgrV2Test, LoadAbHandsBackTheTaskAndReportsEachFragment) {
    WriteManifest({{"big", {}}});
    v2().Init();
    // A bundle of exactly 35,000 bytes: four fragments of at most 10,000.
    size_t overhead = BundleBytes("big").size() - std::string("text of big").size();
    // The overhead is what a bundle holds besides its text, here all but the 11 bytes of "text of
    // big". Filling up to 35,000 works as long as it does not depend on the text's length, which
    // the ASSERT confirms.
    VornEngine::BundleWriter w;
    w.Add("big.txt", std::string(35'000 - overhead, 'x'));
    std::string bytes = w.Finish();
    ASSERT_EQ(bytes.size(), 35'000u);
    WriteFile(srv / ServerPath("big"), bytes);
    auto item = v2().GetAbItem("big", std::nullopt);
    std::vector<float> fractions;
    int called = 0;
    // The call that starts the download gets the task. A second call on the same record gets null,
    // yet its callback is still queued, which is why the count below has to reach 2.
    auto task = v2().LoadAb(
        item, [&](AbItem::Ptr) { ++called; }, false, [&](float f) { fractions.push_back(f); });
    ASSERT_TRUE(task);
    EXPECT_EQ(task->fragmentSize, 10000);
    EXPECT_FALSE(v2().LoadAb(
        item, [&](AbItem::Ptr) { ++called; }, false, nullptr));  // only queued
    ASSERT_TRUE(Pump([&] { return called == 2; }));
    // Fragments of at most 10,000 bytes: at least four calls, each step at most 10,000 bytes.
    ASSERT_GE(fractions.size(), 4u);
    EXPECT_FLOAT_EQ(fractions.back(), 1.0f);
    float before = 0;
    for (float f : fractions) {
        // Progress must rise at each call: 35,000 bytes in pieces of 10,000 need at least four,
        // the last one shorter. The extra half byte in the next check allows for float rounding.
        EXPECT_GT(f, before);
        EXPECT_LE((f - before) * 35'000, 10'000.5f);
        before = f;
    }
    auto logged = [&](const std::string& line) {
        return std::find(infos.begin(), infos.end(), line) != infos.end();
    };
    EXPECT_TRUE(logged("url = " + server->Url(ServerPath("big"))));
    EXPECT_TRUE(logged(AbFolder()));
    EXPECT_TRUE(logged("正在下载哦big:1"));
    // From disk there is no download and no progress.
    v2().UnLoadItem("big");
    fractions.clear();
    item = v2().GetAbItem("big", std::nullopt);
    EXPECT_FALSE(v2().LoadAb(item, nullptr, false, [&](float f) { fractions.push_back(f); }));
    EXPECT_TRUE(item->ab);
    EXPECT_TRUE(fractions.empty());
}

TEST_F(AbMgrV2Test, LoopProtectionIsPerWalk) {
    // A and B form a cycle, and C enters it from outside, so the second walk starts at a different
    // bundle than the first.
    Setup(v2(), {{"A", {"B"}}, {"B", {"A"}}, {"C", {"A"}}});
    std::vector<std::string> got;
    v2().DoLoad(
        AssetType::TextAsset, "A", "A.txt", [&](Asset* a) { got.push_back(TextOf(a)); }, false);
    v2().DoLoad(
        AssetType::TextAsset, "C", "C.txt", [&](Asset* a) { got.push_back(TextOf(a)); }, false);
    EXPECT_EQ(got, (std::vector<std::string>{"text of A", "text of C"}));
    EXPECT_TRUE(v2().loadDepsDic.empty());  // no entry outlives its walk
    // Dependencies come before the bundles that need them: the walk goes from C to A to B, is cut
    // where B leads back to A, and so lists B first, then A. C itself is not in its list.
    EXPECT_EQ(v2().depsDic["C"], (std::vector<std::string>{"B", "A"}));
    // Releasing both requests must also dissolve the mutual references of A and B.
    v2().SubAbRef("C");
    v2().SubAbRef("A");
    EXPECT_EQ(Counts(v2()), (std::map<std::string, int>{{"ab", 1}}));
}

TEST_F(AbMgrV2Test, CacheSwitchIsReadWhenARequestStarts) {
    Setup(v2(), {{"A", {}}});
    std::vector<std::string> got;
    auto item = v2().GetAbItem("A", std::nullopt);
    // The bundle is loaded beforehand, so the requests below exercise the loading of the asset
    // alone.
    v2().LoadAb(item, nullptr, false, nullptr);
    auto req = [&](bool async) {
        v2().LoadAsset(item, "A.txt", AssetType::TextAsset, async,
                       [&](Asset* a) { got.push_back(TextOf(a)); });
    };
    struct Row {
        const char* what;
        bool first, second;  // cacheEnable at each request
        bool flipInFlight;
    } rows[] = {
        {"off: both load and both call back", false, false, false},
        {"on: the second waits for the first", true, true, false},
        {"off then on while it loads", false, true, true},
        {"on then off while it loads", true, false, true},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        got.clear();
        // Both the assets and their states go, or the first request of a row would be answered
        // from the row before.
        item->assetDic.clear();
        item->assetStateDic.clear();
        v2().cacheEnable = r.first;
        req(true);
        v2().cacheEnable = r.second;
        req(true);
        // Sets the switch back to the first request's value while both are in flight. In the third
        // row it goes off, on, off: a request that read it again at its end would take the wrong
        // path and lose or repeat a callback.
        if (r.flipInFlight) v2().cacheEnable = !r.second;
        ASSERT_TRUE(Pump([&] { return got.size() >= 2; }));
        // Two callbacks satisfy the wait above, so a third one needs these turns to show itself.
        for (int i = 0; i < 3; ++i) Pump([] { return true; });
        EXPECT_EQ(got, (std::vector<std::string>{"text of A", "text of A"}));
        // No waiter may be left behind, whichever way the switch was turned.
        EXPECT_TRUE(item->LoadAssetFinishDic.empty());
    }
}

TEST_F(AbMgrV2Test, UnlistedNameIsAcceptedWithoutReadingTheFile) {
    Launcher_param::res_list = R"({"updata_res_list":{"L":{"md5":"x"}}})";
    // The file does not exist, so the result shows that an unlisted name passes before any digest
    // is made. The listed name next to it does need the file and fails.
    EXPECT_TRUE(v2().CheckItemMd5("other", data / "no/such/file"));
    EXPECT_FALSE(v2().CheckItemMd5("L", data / "no/such/file"));
}

TEST_F(AbMgrV2Test, IsWifiFollowsTheReachability) {
    using VornEngine::Network;
    using VornEngine::NetworkReachability;
    const std::pair<NetworkReachability, bool> rows[] = {
        {NetworkReachability::NotReachable, false},
        {NetworkReachability::ReachableViaCarrierDataNetwork, false},
        {NetworkReachability::ReachableViaLocalAreaNetwork, true},
    };
    // Only the local network counts as Wi-Fi. The value is set anew before each check, so the
    // answer must follow the current state and not one read earlier.
    for (auto [r, wifi] : rows) {
        Network::SetInternetReachability(r);
        EXPECT_EQ(AbMgrV2::IsWifi(), wifi);
    }
}

}  // namespace
}  // namespace VornTest
