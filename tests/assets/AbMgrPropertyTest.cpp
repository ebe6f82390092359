// label: integration
// Random manifests and random operation sequences (fixed seeds): the two managers agree where
// their rules do, and no sequence calls a callback twice, drives a count below zero in mode
// "nor", or leaves a loaded bundle without its record.
#include <random>

#include "tests/assets/AbFixture.h"

namespace VornTest {
namespace {

using VornEngine::Asset;
using VornEngine::AssetType;

// Bundle i depends only on bundles of lower numbers: acyclic. Some live only on the server.
struct World {
    // Pairs each bundle name with its direct dependencies. Entry i here and entry i of onServer
    // describe the same bundle, so the two vectors must grow together.
    Manifest manifest;
    std::vector<bool> onServer;
};

// Each lower-numbered bundle becomes a dependency with a chance of one in four, so b0 has none and
// b3 can have up to three. The order of the draws is part of the seed's meaning: an extra rng()
// call anywhere here changes every later bundle of that world.
World RandomWorld(std::mt19937& rng, int n) {
    World w;
    for (int i = 0; i < n; ++i) {
        std::vector<std::string> deps;
        for (int j = 0; j < i; ++j)
            if (rng() % 4 == 0) deps.push_back("b" + std::to_string(j));
        w.manifest.push_back({"b" + std::to_string(i), deps});
        w.onServer.push_back(rng() % 5 == 0);
    }
    return w;
}

class AbMgrPropertyTest : public AbFixture {
protected:
    // Lays each bundle in one place, the server or the disk. A bundle marked onServer therefore
    // has to be downloaded the first time it is needed.
    void Lay(const World& w) {
        WriteManifest(w.manifest);
        for (size_t i = 0; i < w.manifest.size(); ++i)
            w.onServer[i] ? OnServer(w.manifest[i].first) : OnDisk(w.manifest[i].first);
    }
};

// What one run of a sequence shows: each callback's text and the counts after every step.
std::vector<std::string> RunSequence(AbFixture& t, AbCore& mgr, const World& w, unsigned seed) {
    // A fresh generator from the same seed gives both managers the same names, modes and releases,
    // which is what makes their traces comparable.
    std::mt19937 rng(seed);
    std::vector<std::string> trace;
    // One entry for each reference still to be released, so a name loaded twice stands here twice.
    std::vector<std::string> held;
    int pending = 0;
    mgr.Init();
    for (int step = 0; step < 60; ++step) {
        // With nothing held the test short-circuits and draws no number. Otherwise about two steps
        // in three load and one releases.
        if (held.empty() || rng() % 3 != 0) {
            std::string name = w.manifest[rng() % w.manifest.size()].first;
            bool async = rng() % 2;
            // Raised before the call, because a synchronous load can run the callback, and lower
            // the count, before DoLoad returns.
            ++pending;
            mgr.DoLoad(
                AssetType::TextAsset, name, name + ".txt",
                [&trace, &pending](Asset* a) {
                    trace.push_back(AbFixture::TextOf(a));
                    --pending;
                },
                async);
            held.push_back(name);
        } else {
            size_t k = rng() % held.size();
            mgr.SubAbRef(held[k]);
            held.erase(held.begin() + static_cast<std::ptrdiff_t>(k));
        }
        // Waiting for the callback before the counts are read keeps timing out of the trace. This
        // is an EXPECT because a fatal assertion cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(t.Pump([&] { return pending == 0; }));
        std::string counts;
        for (auto& [n, c] : AbFixture::Counts(mgr)) counts += n + "=" + std::to_string(c) + " ";
        trace.push_back(counts);
    }
    for (auto& n : held) mgr.SubAbRef(n);
    EXPECT_EQ(AbFixture::Counts(mgr), (std::map<std::string, int>{{"ab", 1}}));
    return trace;
}

TEST_F(AbMgrPropertyTest, BothManagersAgreeOnAcyclicManifests) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        World w = RandomWorld(rng, 12);
        // The fixture is torn down and set up by hand so that each seed starts with its own
        // folders and server.
        TearDown();
        SetUp();
        Lay(w);
        std::vector<std::string> first = RunSequence(*this, AbMgr::core(), w, seed);
        // The first manager must let go of its bundles before the second opens the same files,
        // since the engine loads a bundle file once.
        AbMgr::core().Reset();
        std::vector<std::string> second = RunSequence(*this, AbMgrV2::core(), w, seed);
        EXPECT_EQ(first, second);
    }
}

TEST_F(AbMgrPropertyTest, RandomSequencesKeepTheInvariants) {
    for (AbCore* mgr : {&AbMgr::core(), &AbMgrV2::core()}) {
        for (unsigned seed : {11u, 12u, 13u}) {
            SCOPED_TRACE(seed);
            TearDown();
            SetUp();
            std::mt19937 rng(seed);
            World w = RandomWorld(rng, 10);
            Lay(w);
            // A damaged file and a missing one among them.
            WriteFile(AbFolder() + "b3", "VNAB\x01\0\0\0\xff\xff");
            // Removing a file that does not exist is no error, so b5 can be removed from both
            // places without asking where Lay put it.
            std::filesystem::remove(AbFolder() + "b5");
            std::filesystem::remove(srv / ServerPath("b5"));
            mgr->Init();
            // Calls counted per request. The callbacks capture the vector and an index, not a
            // reference to the element, because later push_backs may move the elements.
            std::vector<int> calls;
            std::vector<std::string> held;
            for (int step = 0; step < 300; ++step) {
                // Of seven equal draws, three load, two release, one unloads the idle and one lets
                // the engine advance. Nothing waits for a load to end, so later steps can meet
                // loads that are still running.
                switch (rng() % 7) {
                    case 0:
                    case 1:
                    case 2: {
                        std::string name = w.manifest[rng() % w.manifest.size()].first;
                        size_t id = calls.size();
                        calls.push_back(0);
                        mgr->DoLoad(
                            AssetType::TextAsset, name, name + ".txt", [&calls, id](Asset*) { ++calls[id]; },
                            rng() % 2);
                        // Recorded whether or not the load succeeds: a failed request holds its
                        // reference too, and the end of the test releases it.
                        held.push_back(name);
                        break;
                    }
                    case 3:
                    case 4:
                        if (!held.empty()) {
                            size_t k = rng() % held.size();
                            mgr->SubAbRef(held[k]);
                            held.erase(held.begin() + static_cast<std::ptrdiff_t>(k));
                        }
                        break;
                    case 5:
                        mgr->UnLoad(std::nullopt);
                        break;
                    case 6:
                        // Two short turns, not a full wait, so downloads and loads may be left
                        // half done for the next step.
                        for (int f = 0; f < 2; ++f) {
                            VornEngine::BundleWorker::Flush();
                            VornEngine::Engine::Get().Step(1.0f / 60);
                        }
                        break;
                }
                // During the run a count of 0 is still legal, as the request may be pending. The
                // exact count of 1 is demanded after the last step.
                for (int c : calls) ASSERT_LE(c, 1) << "a callback ran twice";
                for (auto& [n, item] : mgr->abDic) ASSERT_GE(item->refCount, 0) << n;
                ASSERT_TRUE(EveryBundleHasARecord(*mgr));
            }
            // Requests that need the damaged b3 or the missing b5 must also call back, so failures
            // count here like successes.
            ASSERT_TRUE(Pump([&] {
                for (int c : calls)
                    if (c != 1) return false;
                return true;
            }));
            for (auto& n : held) mgr->SubAbRef(n);
            ASSERT_TRUE(Pump([&] { return Counts(*mgr) == std::map<std::string, int>{{"ab", 1}}; }));
            ASSERT_TRUE(EveryBundleHasARecord(*mgr));
            // The manager outlives the iteration, so its records are dropped before the next seed
            // lays new files.
            mgr->Reset();
        }
    }
}

}  // namespace
}  // namespace VornTest
