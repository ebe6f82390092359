// The bundle reader's fuzz target run over its seed corpus and over a few thousand mutations of
// it (fixed seed), so that the reader's handling of damaged input is tested in every run; the
// sanitizer build turns any out-of-range read or overflow into a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/BundleFile.h"
#include "fuzz/BundleFileFuzz.cpp"
#include "tests/testkit/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Seeds() {
    fs::path corpus =
        fs::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz/corpus/BundleFile";
    std::vector<std::string> seeds;
    for (auto& entry : fs::directory_iterator(corpus))
        seeds.push_back(VornTest::ReadFile(entry.path().string()));
    return seeds;
}

int Feed(const std::string& bytes) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(BundleReaderSeedTest, EverySeedIsAWholeBundleFile) {
    auto seeds = Seeds();
    ASSERT_GE(seeds.size(), 4u);
    for (auto& seed : seeds) {
        std::string error;
        auto file = VornEngine::BundleFile::Parse(seed, error);
        ASSERT_NE(file, nullptr) << error;
        for (auto& entry : file->entries())
            EXPECT_TRUE(file->Decode(entry, error)) << entry.name << ": " << error;
        EXPECT_EQ(Feed(seed), 0);
    }
}

TEST(BundleReaderSeedTest, MutatedSeedsAreReadWithoutFault) {
    auto seeds = Seeds();
    ASSERT_FALSE(seeds.empty());
    std::mt19937 rng(20270101);
    auto pick = [&](size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng) : 0; };
    // Values that break sizes and offsets: zero, small, around the file size, and the extremes.
    const uint64_t extremes[] = {0,       1,          0x7f,       0xff,           0xffff,
                                 0x10000, 0x7fffffff, 0xffffffff, 0x100000000ull, 0x7fffffffffffffffull,
                                 ~0ull,   ~0ull - 7};
    for (int i = 0; i < 4000; ++i) {
        std::string s = seeds[pick(seeds.size())];
        int edits = 1 + static_cast<int>(pick(4));
        for (int e = 0; e < edits && !s.empty(); ++e) {
            switch (pick(6)) {
                case 0:  // flip a byte
                    s[pick(s.size())] ^= static_cast<char>(1 + pick(255));
                    break;
                case 1:  // truncate
                    s.resize(pick(s.size()));
                    break;
                case 2: {  // overwrite 1, 2, 4 or 8 bytes with an extreme value
                    size_t width = size_t{1} << pick(4), at = pick(s.size());
                    uint64_t v = extremes[pick(std::size(extremes))];
                    for (size_t b = 0; b < width && at + b < s.size(); ++b)
                        s[at + b] = static_cast<char>(v >> (8 * b));
                    break;
                }
                case 3:  // insert bytes
                    s.insert(pick(s.size() + 1), std::string(1 + pick(16), static_cast<char>(pick(256))));
                    break;
                case 4:  // erase bytes
                    s.erase(pick(s.size()), 1 + pick(16));
                    break;
                default:  // splice another seed's tail
                    s = s.substr(0, pick(s.size())) + seeds[pick(seeds.size())].substr(pick(64));
                    break;
            }
        }
        ASSERT_EQ(Feed(s), 0);
    }
}

}  // namespace
