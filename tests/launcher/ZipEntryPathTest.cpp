// Where archive entry names land below an output folder: each hostile form is refused, and
// ordinary names (folders, "\" separators, "." steps) land where they say.
#include "launcher/ZipEntryPath.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Case {
    const char* fault;  // what a wrong answer would let through or break
    std::string name;
    std::optional<std::string> target;  // nothing: refused
};

TEST(ZipEntryPath, ResolvesOrRefusesEachName) {
    const std::string root = "/data/lua";
    const Case cases[] = {
        {"plain file", "main.lua", "/data/lua/main.lua"},
        {"nested file", "fwk/core/a.lua", "/data/lua/fwk/core/a.lua"},
        {"folder entry keeps its slash", "fwk/", "/data/lua/fwk/"},
        {"backslash separators", "fwk\\core\\a.lua", "/data/lua/fwk/core/a.lua"},
        {"dot steps", "./fwk/./a.lua", "/data/lua/fwk/a.lua"},
        {"dots inside a segment are no parent step", "a..b/..c", "/data/lua/a..b/..c"},
        {"parent step at the start", "../e", std::nullopt},
        {"parent step that climbs past the root", "a/../../e", std::nullopt},
        {"parent step that stays inside is still refused", "a/../e", std::nullopt},
        {"parent step with backslashes", "..\\e", std::nullopt},
        {"parent step as the whole name", "..", std::nullopt},
        {"sibling folder sharing the root's prefix", "../lua_zip/e", std::nullopt},
        {"absolute name", "/abs", std::nullopt},
        {"absolute name with backslash", "\\abs", std::nullopt},
        {"drive name", "C:/e", std::nullopt},
        {"drive-relative name", "c:e", std::nullopt},
        {"NUL byte", std::string("a\0/../../e", 10), std::nullopt},
    };
    for (const Case& c : cases) {
        std::string why;
        std::optional<std::string> got = ZipEntryPath::Resolve(root, c.name, why);
        EXPECT_EQ(got, c.target) << c.fault;
        if (!c.target) {
            EXPECT_FALSE(why.empty()) << c.fault;
        }
    }
}

}  // namespace
