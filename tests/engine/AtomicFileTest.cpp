// A file that replaces another: complete or not at all. Each way of failing leaves the old
// target whole and no temporary file behind.
#include "engine/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/testkit/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using VornEngine::AtomicFile;
using VornTest::ReadFile;
using VornTest::TempFolder;
using VornTest::WriteFile;

// Checks AtomicFile by what is left on disk: the target's content and the number of entries in its
// folder. The table test runs short write sequences against a fresh folder holding an old target,
// and EntriesIn then reveals a leftover temporary file. The other tests force failures with a
// missing folder or a target that cannot be replaced, and try the static Replace on its own.
size_t EntriesIn(const fs::path& folder) {
    size_t n = 0;
    for (auto it = fs::directory_iterator(folder); it != fs::directory_iterator(); ++it) ++n;
    return n;
}

TEST(AtomicFile, ReplacesTheTargetOnlyWhenCommitted) {
    struct Case {
        const char* fault;  // what a wrong answer would lose
        std::function<void(const std::string& target)> write;
        std::string after;  // the target's content afterwards
        bool throws;
    };
    // File systems commonly limit a name to 255 bytes, so the temporary file's name must still fit
    // when the target's name is already long.
    const std::string longName(200, 'n');
    const Case cases[] = {
        {"a committed file is the new content",
         [](const std::string& t) {
             AtomicFile f(t);
             f.Write("new");
             f.Commit();
         },
         "new", false},
        {"a file dropped before Commit leaves the old one",
         [](const std::string& t) {
             AtomicFile f(t);
             f.Write("half");
         },
         "old", false},
        {"a throw part-way leaves the old one",
         [](const std::string& t) {
             AtomicFile f(t);
             f.Write("half");
             // Unwinding destroys `f` without a Commit, so its destructor has to clean up just as
             // in the plain drop above.
             throw std::runtime_error("stop");
         },
         "old", true},
        {"a file filled through its path is committed as written",
         [](const std::string& t) {
             AtomicFile f(t);
             // Fills the temporary file from outside the object; Commit must keep these bytes and
             // not replace them with its own, empty output.
             WriteFile(f.path(), "by name");
             f.Commit();
         },
         "by name", false},
        {"a second Commit changes nothing",
         [](const std::string& t) {
             AtomicFile f(t);
             f.Write("once");
             f.Commit();
             // The temporary file was renamed away by the first call, so this one must do nothing
             // rather than fail on a missing source.
             f.Commit();
         },
         "once", false},
    };
    for (const Case& c : cases) {
        for (const std::string& name : {std::string("t.bin"), longName}) {
            TempFolder dir;
            std::string target = dir / name;
            WriteFile(target, "old");
            bool threw = false;
            try {
                c.write(target);
            } catch (const std::exception&) {
                threw = true;
            }
            EXPECT_EQ(threw, c.throws) << c.fault;
            EXPECT_EQ(ReadFile(target), c.after) << c.fault;
            // The one entry is the target itself.
            EXPECT_EQ(EntriesIn(dir.path()), 1u) << c.fault << ": a temporary file was left";
        }
    }
}

TEST(AtomicFile, AFailedRenameThrowsAndLeavesTheTargetWhole) {
    TempFolder dir;
    std::string target = dir / "busy";
    WriteFile(target + "/inside", "kept");  // a folder that is not empty cannot be replaced
    AtomicFile f(target);
    f.Write("new");
    EXPECT_THROW(f.Commit(), fs::filesystem_error);
    EXPECT_EQ(ReadFile(target + "/inside"), "kept");
}

TEST(AtomicFile, NoTemporaryFileInAFolderThatIsMissing) {
    TempFolder dir;
    // The constructor itself throws, before any Write, so a caller learns of a bad folder before
    // producing data. The folder is not created either, as the count below shows.
    EXPECT_THROW(AtomicFile(dir / "missing/t.bin"), fs::filesystem_error);
    EXPECT_EQ(EntriesIn(dir.path()), 0u);
}

TEST(AtomicFile, DestructionAfterAFailedCommitRemovesTheTemporaryFile) {
    TempFolder dir;
    WriteFile(dir / "busy/inside", "kept");
    {
        // The inner block ends the object's life before the entries are counted; the one left is
        // the folder "busy".
        AtomicFile f(dir / "busy");
        EXPECT_THROW(f.Commit(), fs::filesystem_error);
    }
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

TEST(AtomicFile, ReplaceRenamesAFinishedFileOrLeavesBoth) {
    TempFolder dir;
    std::string target = dir / "a.bin", partial = dir / "a.bin.temp";
    WriteFile(target, "old");
    // Replace reports failure by its result, not by throwing: true means an error, false success.
    EXPECT_TRUE(AtomicFile::Replace(dir / "nothing", target)) << "a missing file is an error";
    EXPECT_EQ(ReadFile(target), "old");
    WriteFile(partial, "whole");
    EXPECT_FALSE(AtomicFile::Replace(partial, target));
    EXPECT_EQ(ReadFile(target), "whole");
    // The finished file is moved, not copied, so its old name is gone afterwards.
    EXPECT_FALSE(fs::exists(partial));
}

}  // namespace
