// Where outside names (archive entries, download file names) land below their folder: each
// hostile form is refused with its reason, and ordinary names (folders, "\" separators, "."
// steps) land where they say.
#include "engine/ContainedPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using VornEngine::ContainedPath;
using Refusal = ContainedPath::Refusal;

// A row with a target expects success and leaves `why` at None; a refused row has no target and
// names its reason. The fault text is printed when the row fails.
struct Case {
    const char* fault;  // what a wrong answer would let through or break
    std::string name;
    std::optional<std::string> target;  // nothing: refused
    Refusal why = Refusal::None;
};

TEST(ContainedPath, ResolvesOrRefusesEachName) {
    // The names with a NUL byte are built with an explicit length, since the constructor from a
    // plain literal would stop at the NUL and test a shorter name. The first of them also holds
    // parent steps, and the expected reason shows that the NUL is reported ahead of them.
    const Case cases[] = {
        {"plain file", "main.lua", "/data/lua/main.lua"},
        {"nested file", "fwk/core/a.lua", "/data/lua/fwk/core/a.lua"},
        {"folder entry keeps its slash", "fwk/", "/data/lua/fwk/"},
        {"backslash separators", "fwk\\core\\a.lua", "/data/lua/fwk/core/a.lua"},
        {"dot steps", "./fwk/./a.lua", "/data/lua/fwk/a.lua"},
        {"doubled separators", "fwk//a.lua", "/data/lua/fwk/a.lua"},
        {"dots inside a segment are no parent step", "a..b/..c", "/data/lua/a..b/..c"},
        {"a colon past the second character is a plain name", "ab:c", "/data/lua/ab:c"},
        {"parent step at the start", "../e", std::nullopt, Refusal::ParentSegment},
        {"parent step that climbs past the root", "a/../../e", std::nullopt, Refusal::ParentSegment},
        {"parent step that stays inside is still refused", "a/../e", std::nullopt, Refusal::ParentSegment},
        {"parent step with backslashes", "..\\e", std::nullopt, Refusal::ParentSegment},
        {"parent step as the whole name", "..", std::nullopt, Refusal::ParentSegment},
        {"parent step at the end", "sub/..", std::nullopt, Refusal::ParentSegment},
        {"sibling folder sharing the root's prefix", "../lua_zip/e", std::nullopt, Refusal::ParentSegment},
        {"absolute name", "/abs", std::nullopt, Refusal::Absolute},
        {"absolute name with backslash", "\\abs", std::nullopt, Refusal::Absolute},
        {"drive name", "C:/e", std::nullopt, Refusal::DriveName},
        {"drive-relative name", "c:e", std::nullopt, Refusal::DriveName},
        {"drive name with backslash", "C:\\e", std::nullopt, Refusal::DriveName},
        {"a drive-like name of any first character", "1:e", std::nullopt, Refusal::DriveName},
        {"NUL byte that hides a climb", std::string("a\0/../../e", 10), std::nullopt, Refusal::NulByte},
        {"NUL byte at the end", std::string("a.lua\0", 6), std::nullopt, Refusal::NulByte},
        {"empty name: the folder itself", "", std::nullopt, Refusal::NoName},
        {"a dot: the folder itself", ".", std::nullopt, Refusal::NoName},
        {"dot steps only", "././/", std::nullopt, Refusal::NoName},
    };
    // Three spellings of one folder. A trailing slash or a "." step in the root must not change
    // the result, so a single expected path serves all of them.
    for (const std::string root : {"/data/lua", "/data/lua/", "/data/./lua"}) {
        for (const Case& c : cases) {
            // Starts as Outside, which no row expects. Resolve therefore has to write the reason
            // on success too, or the comparison with None fails.
            Refusal why = Refusal::Outside;
            std::optional<std::string> got = ContainedPath::Resolve(root, c.name, &why);
            EXPECT_EQ(got, c.target) << c.fault << " (root " << root << ")";
            EXPECT_EQ(why, c.why) << c.fault << " (root " << root << ")";
            // Applies to None as well: the description must have text for every reason that comes
            // up here.
            EXPECT_STRNE(ContainedPath::Describe(why), "") << c.fault;
        }
    }
}

TEST(ContainedPath, ARelativeFolderIsMadeFullFirst) {
    std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(ContainedPath::Resolve("dl", "a.bin"), cwd + "/dl/a.bin");
    // Parent steps are refused in the name but resolved in the folder, which the caller chooses:
    // "dl/../dl" becomes "dl" below the current folder.
    EXPECT_EQ(ContainedPath::Resolve("dl/../dl", "x/a.bin"), cwd + "/dl/x/a.bin");
}

TEST(ContainedPath, AFolderThatHoldsANulByteIsRefused) {
    Refusal why = Refusal::None;
    // The length 13 keeps the part after the NUL. Cut at the NUL, the folder would read as "/data"
    // and be accepted.
    EXPECT_EQ(ContainedPath::Resolve(std::string("/data\0/../etc", 13), "a", &why), std::nullopt);
    EXPECT_EQ(why, Refusal::NulByte);
}

}  // namespace
