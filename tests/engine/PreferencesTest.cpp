// label: integration
// The preferences store on real files: pending and saved state, byte fidelity, durability across
// a killed process, and recovery from a bad store file.
#include "engine/Preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "tests/testkit/LogCapture.h"
#include "tests/testkit/TempFolder.h"

namespace VornEngine {
namespace {

namespace fs = std::filesystem;

using VornTest::ReadFile;
using VornTest::WriteFile;

// A store in the current data folder with enough rows to span many pages, saved and closed.
void WriteLargeStore() {
    // The values alone take 200,000 bytes, so cutting the file in half or overwriting one page
    // leaves plenty of intact pages around the damage.
    for (int i = 0; i < 2000; ++i) Preferences::SetString("key" + std::to_string(i), std::string(100, 'v'));
    Preferences::Save();
    // Closed so that the callers can cut or overwrite the file while the store has no handle on
    // it.
    Preferences::Close();
}

// Overwrites the root page of the store's key index: the rows still read, the index is broken.
void DamageKeyIndex(const fs::path& file) {
    // The damage is done through plain SQLite and file writes, never through Preferences, so the
    // store has no chance to notice it before its next open.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema WHERE type = 'index'",
        -1, &stmt, nullptr);
    // A fatal assertion returns from this function alone, which is why it has to return void.
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // Both columns must be read before the statement is finalized, because the row belongs to the
    // statement.
    int64_t page = sqlite3_column_int64(stmt, 0), pageSize = sqlite3_column_int64(stmt, 1);
    // Finalized before the close: sqlite3_close refuses a connection that still has an open
    // statement, and the file would stay open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // The in flag together with out opens the file without truncating it. With out alone the whole
    // store would be emptied, not one page damaged.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    // SQLite counts pages from 1, so page 3 of 4096 bytes starts at offset 8192.
    out.seekp((page - 1) * pageSize);
    // The first byte of an index root tells the page type, and 0x5a is not a type SQLite knows, so
    // reading the index fails while the table's own pages stay untouched.
    out << std::string(static_cast<size_t>(pageSize), '\x5a');
}

// Short, so that the tests of a locked store wait no longer than they must.
constexpr std::chrono::milliseconds kBusyTimeout{150};

// Gives each test an empty folder, a short busy timeout and a list of the errors logged.
// Preferences is reached through static calls, so its state outlives a test and has to be closed
// on both sides of it.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops whatever an earlier test in this process left open, before the data folder
        // changes.
        Preferences::Close();
        Log::SetEcho(false);
        Application::SetWritableDataPath(dir_.string());
        Preferences::SetBusyTimeout(kBusyTimeout);
        // Subscribed to errors alone, so that the tests can count errors exactly without other
        // messages disturbing the count.
        logId_ = VornTest::CaptureLog(errors_, {LogType::Error});
    }

    void TearDown() override {
        // Closed before the members are destroyed, so the store does not hold a file in the
        // temporary folder when that folder goes away. Changes still pending are dropped.
        Preferences::Close();
        Preferences::SetBusyTimeout(Preferences::kDefaultBusyTimeout);
        // The capture fills errors_, which dies with the fixture, so it has to end here.
        Log::Unsubscribe(logId_);
        Log::SetEcho(true);
    }

    // Refers to dir_ even after a test has pointed the store at another folder.
    fs::path file() const { return dir_ / Preferences::kFileName; }

    // Declared before dir_, because members are initialised in order of declaration and dir_ takes
    // its value from this one.
    VornTest::TempFolder tmp_;
    fs::path dir_ = tmp_.path();
    int logId_ = 0;
    std::vector<std::string> errors_;
};

// Expected content: a value, or nullopt for an absent key.
using Expected = std::map<std::string, std::optional<std::string>>;

// Checks presence and value separately: a read with a default cannot by itself tell an absent key
// from one that holds the default's text. Failures are not fatal, so one run reports every wrong
// key.
void ExpectContent(const Expected& expected, const std::string& when) {
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(Preferences::HasKey(key), value.has_value()) << when << ", key " << key;
        // For an absent key both sides become "<default>", so the read has to hand back the
        // caller's default.
        EXPECT_EQ(Preferences::GetString(key, "<default>"), value.value_or("<default>"))
            << when << ", key " << key;
    }
}

// Delete uses the key but not the value, and DeleteAll, Save and Close use neither, so a step such
// as {S::Save} is complete.
struct Step {
    enum Kind { Set, Delete, DeleteAll, Save, Close } kind;
    std::string key = {};
    std::string value = {};
};

// The expected content has to hold twice, right after the steps and again after a save and a fresh
// open.
struct SemanticsCase {
    const char* name;  // the fault the case would catch
    std::vector<Step> steps;
    Expected expected;
};

// Example: set a to "1", save, set a to "2", close. The close drops the pending "2", so the next
// read opens the file again and finds "1", and the save that follows must not bring "2" back.
TEST_F(PreferencesTest, PendingAndSavedStateFollowEveryOperation) {
    using S = Step;
    const SemanticsCase cases[] = {
        {"missing key reads the default", {}, {{"a", std::nullopt}}},
        {"a set is visible before any save", {{S::Set, "a", "1"}}, {{"a", "1"}}},
        {"a second set replaces the first", {{S::Set, "a", "1"}, {S::Set, "a", "2"}}, {{"a", "2"}}},
        {"an empty value is still a present key", {{S::Set, "a", ""}}, {{"a", ""}}},
        {"keys differ by case", {{S::Set, "a", "1"}, {S::Set, "A", "2"}}, {{"a", "1"}, {"A", "2"}}},
        {"delete removes a pending set", {{S::Set, "a", "1"}, {S::Delete, "a"}}, {{"a", std::nullopt}}},
        {"delete of a saved value reaches the file",
         {{S::Set, "a", "1"}, {S::Save}, {S::Delete, "a"}},
         {{"a", std::nullopt}}},
        {"delete of a missing key touches nothing else",
         {{S::Set, "b", "1"}, {S::Delete, "a"}},
         {{"a", std::nullopt}, {"b", "1"}}},
        {"set after a saved delete comes back",
         {{S::Set, "a", "1"}, {S::Save}, {S::Delete, "a"}, {S::Set, "a", "2"}},
         {{"a", "2"}}},
        {"delete all removes saved and pending values",
         {{S::Set, "a", "1"}, {S::Save}, {S::Set, "b", "2"}, {S::DeleteAll}},
         {{"a", std::nullopt}, {"b", std::nullopt}}},
        {"a set after delete all survives it",
         {{S::Set, "a", "1"}, {S::Save}, {S::DeleteAll}, {S::Set, "b", "2"}},
         {{"a", std::nullopt}, {"b", "2"}}},
        {"close drops pending sets",
         {{S::Set, "a", "1"}, {S::Save}, {S::Set, "a", "2"}, {S::Set, "b", "3"}, {S::Close}},
         {{"a", "1"}, {"b", std::nullopt}}},
        {"close drops a pending delete",
         {{S::Set, "a", "1"}, {S::Save}, {S::Delete, "a"}, {S::Close}},
         {{"a", "1"}}},
        {"close drops a pending delete all",
         {{S::Set, "a", "1"}, {S::Save}, {S::DeleteAll}, {S::Close}},
         {{"a", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty file. DeleteAll is itself pending until the save, and
        // the close makes the first step or check of the case open the store anew.
        Preferences::DeleteAll();
        Preferences::Save();
        Preferences::Close();
        for (const auto& step : c.steps) {
            switch (step.kind) {
                case S::Set:
                    Preferences::SetString(step.key, step.value);
                    break;
                case S::Delete:
                    Preferences::DeleteKey(step.key);
                    break;
                case S::DeleteAll:
                    Preferences::DeleteAll();
                    break;
                case S::Save:
                    Preferences::Save();
                    break;
                case S::Close:
                    Preferences::Close();
                    break;
            }
        }
        // Here saved values and pending changes have to be seen as one: a pending delete hides a
        // saved value, a pending set covers it.
        ExpectContent(c.expected, "before saving");
        Preferences::Save();
        // Without this close the second check could be answered from memory and would pass even if
        // the save had written nothing.
        Preferences::Close();
        ExpectContent(c.expected, "after saving and reopening");
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PreferencesTest, KeysAndValuesKeepEveryByte) {
    // Keys and values with a zero byte are built with an explicit length. From a plain literal
    // "a\0b" would end at the zero and become "a", and the case would test nothing.
    const std::map<std::string, std::string> entries = {
        {"a", "plain"},
        {std::string("a\0b", 3), std::string("x\0y\0", 4)},
        {std::string(1, '\0'), std::string(1, '\0')},
        {"", "empty key"},
        {"提示", "请重启游戏!"},
        {"emoji 😀", "🎮 ok"},
        {"\xff\xfe", "\x80\xc0 not utf-8"},
        {"large", std::string(1 << 20, 'z')},
    };
    for (const auto& [key, value] : entries) Preferences::SetString(key, value);
    Preferences::Save();
    // Closed so that the bytes compared below have been through the file.
    Preferences::Close();
    for (const auto& [key, value] : entries) {
        EXPECT_TRUE(Preferences::HasKey(key)) << key;
        EXPECT_EQ(Preferences::GetString(key), value) << key;
    }
}

// The file change counter in the database header moves once per committed write transaction.
uint32_t ChangeCounter(const fs::path& file) {
    std::string header = ReadFile(file).substr(0, 100);
    // The counter occupies bytes 24 to 27, so fewer than 28 bytes cannot hold it and count as 0.
    if (header.size() < 28) return 0;
    // The step through unsigned char matters where char is signed: 0x80 would widen to 0xffffff80
    // and spill ones into the higher bytes of the result.
    auto byte = [&](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(header[i])); };
    // The number is stored high byte first, so the bytes 0, 0, 1, 2 give 258.
    return byte(24) << 24 | byte(25) << 16 | byte(26) << 8 | byte(27);
}

// The 500 sets and the delete must reach the file in a single commit. A commit per key would move
// the counter by 501. The count relies on a rollback journal: in WAL mode the header need not
// change with every transaction.
TEST_F(PreferencesTest, SaveOfManyKeysIsOneTransaction) {
    // This first save creates the file and its table, so that work is already counted in the
    // starting value.
    Preferences::SetString("first", "1");
    Preferences::Save();
    uint32_t before = ChangeCounter(file());
    for (int i = 0; i < 500; ++i) Preferences::SetString("key" + std::to_string(i), "v");
    Preferences::DeleteKey("first");
    Preferences::Save();
    EXPECT_EQ(ChangeCounter(file()), before + 1);
}

// The store's table finds every key after deletes in the middle of probe runs, re-sets and growth,
// in memory and after a save and a fresh open.
TEST_F(PreferencesTest, ManyKeysSetDeletedAndSetAgainAreAllFound) {
    auto key = [](int i) { return "bundle_" + std::to_string(i) + ".ab"; };
    // All 3000 keys are set, the 1000 multiples of 3 are deleted, and the 334 multiples of 9 are
    // set again. That leaves 666 keys absent and 2334 present.
    for (int i = 0; i < 3000; ++i) Preferences::SetString(key(i), "v" + std::to_string(i));
    for (int i = 0; i < 3000; i += 3) Preferences::DeleteKey(key(i));
    for (int i = 0; i < 3000; i += 9) Preferences::SetString(key(i), "again" + std::to_string(i));
    auto check = [&] {
        for (int i = 0; i < 3000; ++i) {
            SCOPED_TRACE(i);
            // Key 3 is gone, key 9 reads "again9" and key 4 still reads "v4".
            bool gone = i % 3 == 0 && i % 9 != 0;
            EXPECT_EQ(Preferences::HasKey(key(i)), !gone);
            std::string expected = gone ? "-" : (i % 9 == 0 ? "again" : "v") + std::to_string(i);
            // Inside the lambda a fatal failure ends this pass at the first wrong value but not
            // the test, so the pass after the reopen still runs.
            ASSERT_EQ(Preferences::GetString(key(i), "-"), expected);
        }
    };
    check();
    Preferences::Save();
    // Makes the second pass rebuild its view from the file, not from the table used so far.
    Preferences::Close();
    check();
}

// savedKeys must be at least 1, since the checks read "saved0" in every case.
struct KillCase {
    const char* name;
    bool parentKills;  // false: the child raises SIGKILL itself right after its last step
    int savedKeys;
};

// SIGKILL cannot be caught, so no destructor, exit handler or late flush runs in the child. What
// the parent finds afterwards is what Save had handed to the system by the time it returned. A
// power failure is a different matter and is not tested here.
TEST_F(PreferencesTest, SavedStateSurvivesSigkillAndUnsavedStateIsGone) {
    const KillCase cases[] = {
        {"killed by the parent while holding pending changes", true, 1},
        {"killed by itself right after saving many keys", false, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::DeleteAll();
        Preferences::SetString("old", "kept");
        Preferences::SetString("doomed", "deleted and saved");
        Preferences::Save();
        // Closed before the fork, because an SQLite connection must not be carried into a child
        // process. Parent and child each open their own.
        Preferences::Close();

        // The child sends one byte through this pipe when it has reached the point where it may be
        // killed.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            alarm(60);  // a child that hangs dies on its own
            for (int i = 0; i < c.savedKeys; ++i) Preferences::SetString("saved" + std::to_string(i), "yes");
            Preferences::DeleteKey("doomed");
            Preferences::Save();
            // Three kinds of change are left pending: a new key, an overwrite of a value just
            // saved and a delete of an older one. None may show up in the file.
            Preferences::SetString("unsaved", "lost");
            Preferences::SetString("saved0", "overwritten, unsaved");
            Preferences::DeleteKey("old");
            // raise does not return here, so the child dies without reaching the pipe and with no
            // pause after its last change.
            if (!c.parentKills) raise(SIGKILL);
            char byte = 1;
            // _exit skips the exit handlers and stream flushes that the child inherited from the
            // test process.
            if (write(ready[1], &byte, 1) != 1) _exit(2);
            // The child waits here to be killed and must never return, or it would go on running
            // the remaining tests as a second copy of the process.
            for (;;) pause();
        }
        // The parent has to give up its own write end. Otherwise its read would block for good if
        // the child died early, since end of file comes only when all write ends are closed.
        close(ready[1]);
        if (c.parentKills) {
            char byte = 0;
            // A child that died before writing gives 0 here. The check is not fatal, so the kill
            // and the wait below still happen and no child is left behind.
            EXPECT_EQ(read(ready[0], &byte, 1), 1) << "the child did not reach its kill point";
            kill(pid, SIGKILL);
        }
        close(ready[0]);
        int status = 0;
        // The wait also makes sure that the child is dead and its file locks are released before
        // the parent opens the store.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The signal number read below has a meaning only if a signal ended the child. An ordinary
        // exit, such as the _exit(2) above, stops the test here.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGKILL);

        EXPECT_EQ(Preferences::GetString("saved0"), "yes");
        // With 3000 keys this is "saved2999", the last one set, so a save cut short would show.
        // With 1 key it is "saved0" again.
        EXPECT_EQ(Preferences::GetString("saved" + std::to_string(c.savedKeys - 1)), "yes");
        EXPECT_FALSE(Preferences::HasKey("doomed"));
        EXPECT_FALSE(Preferences::HasKey("unsaved"));
        EXPECT_EQ(Preferences::GetString("old"), "kept");
        Preferences::Close();
    }
    EXPECT_TRUE(errors_.empty());
}

// make puts something unusable at the store's path. It is a plain function pointer, so the lambdas
// in the table cannot capture and get the path as their argument.
struct CorruptCase {
    const char* name;
    void (*make)(const fs::path& file);
};

TEST_F(PreferencesTest, BadFileIsKeptAsideAndReplacedByAFreshStore) {
    const CorruptCase cases[] = {
        {"garbage bytes",
         [](const fs::path& file) {
             std::string garbage;
             // Gives a fixed pattern that starts 7, 138, 13 and runs through all 256 byte values,
             // since 131 is odd. It does not begin with SQLite's header text.
             for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);
             WriteFile(file, garbage);
         }},
        {"database truncated to half",
         [](const fs::path& file) {
             WriteLargeStore();
             // The header survives and still describes the full number of pages, while the later
             // half of them is gone.
             fs::resize_file(file, fs::file_size(file) / 2);
         }},
        {"database header cut short",
         [](const fs::path& file) {
             WriteLargeStore();
             // An SQLite header is 100 bytes long, so half of it is missing.
             fs::resize_file(file, 50);
         }},
        {"damaged key index",
         [](const fs::path& file) {
             WriteLargeStore();
             DamageKeyIndex(file);
         }},
        {"directory in place of the file",
         [](const fs::path& file) {
             fs::create_directory(file);
             // The content inside shows later that the directory was moved as a whole, not emptied
             // or recreated.
             WriteFile(file / "inside", "something");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::Close();
        // This also removes the file the previous case set aside. Otherwise the ".corrupt" name
        // would be taken and this case's file would go to another name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(file());
        Preferences::Close();
        // Whatever was logged while the bad file was being made does not count.
        errors_.clear();
        bool wasDirectory = fs::is_directory(file());
        // Read before the first use of the store, because that use moves the file away.
        std::string original = wasDirectory ? ReadFile(file() / "inside") : ReadFile(file());

        // This read is what opens the store. "key1" was saved in three of the cases, so its
        // absence shows that the bad file's rows are not carried over.
        EXPECT_FALSE(Preferences::HasKey("key1"));
        // Fatal, because the next line reads the first error.
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(file().string()), std::string::npos) << errors_[0];

        fs::path aside = file().string() + ".corrupt";
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(wasDirectory ? ReadFile(aside / "inside") : ReadFile(aside), original);

        Preferences::SetString("after", "works");
        Preferences::Save();
        Preferences::Close();
        EXPECT_EQ(Preferences::GetString("after"), "works");
        EXPECT_EQ(errors_.size(), 1u) << "the fresh store must open cleanly";
    }
}

TEST_F(PreferencesTest, EmptyFileIsAnEmptyStoreNotACorruptOne) {
    // SQLite takes a file of no bytes for a new database, so this must not go down the path for
    // bad files.
    WriteFile(file(), "");
    EXPECT_FALSE(Preferences::HasKey("a"));
    Preferences::SetString("a", "1");
    Preferences::Save();
    Preferences::Close();
    EXPECT_EQ(Preferences::GetString("a"), "1");
    EXPECT_TRUE(errors_.empty());
    EXPECT_FALSE(fs::exists(file().string() + ".corrupt"));
}

TEST_F(PreferencesTest, SecondBadFileDoesNotOverwriteTheFirstOneKeptAside) {
    WriteFile(file(), std::string(1024, 'A'));
    // The read opens the store, finds the bad file and sets it aside as ".corrupt".
    EXPECT_FALSE(Preferences::HasKey("a"));
    // Without the close the store from the first recovery would stay in use and the second bad
    // file would not be met at an open.
    Preferences::Close();
    WriteFile(file(), std::string(1024, 'B'));
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_EQ(ReadFile(file().string() + ".corrupt"), std::string(1024, 'A'));
    EXPECT_EQ(ReadFile(file().string() + ".corrupt.2"), std::string(1024, 'B'));
    EXPECT_EQ(errors_.size(), 2u);
}

TEST_F(PreferencesTest, FileCorruptedWhileOpenIsReplacedAtSaveWithNothingLost) {
    Preferences::SetString("a", "1");
    Preferences::Save();
    WriteFile(file(), std::string(4096, '\x5a'));  // same file, overwritten in place
    Preferences::SetString("b", "2");
    // By now "a" exists in memory alone, since its saved copy was overwritten. The new file must
    // therefore receive every value, not just the pending "b".
    Preferences::Save();
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_TRUE(fs::exists(file().string() + ".corrupt"));
    // Reopening shows that both values are in the new file and not merely still in memory.
    Preferences::Close();
    EXPECT_EQ(Preferences::GetString("a"), "1");
    EXPECT_EQ(Preferences::GetString("b"), "2");
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(PreferencesTest, UnusableFolderKeepsValuesInMemoryAndNeverCrashes) {
    WriteFile(dir_ / "plain-file", "not a folder");
    // A folder cannot be created below a regular file, whoever runs the test. Removing write
    // permission instead would not stop root.
    Application::SetWritableDataPath((dir_ / "plain-file" / "data").string());
    Preferences::SetString("a", "1");
    EXPECT_EQ(Preferences::GetString("a"), "1");
    Preferences::Save();
    EXPECT_GE(errors_.size(), 2u) << "one error for the store, one for the save that could not happen";
    // The obstacle belongs to someone else and must not be replaced or moved aside like a bad
    // store.
    EXPECT_EQ(ReadFile(dir_ / "plain-file"), "not a folder");
}

TEST_F(PreferencesTest, ChangedDataFolderOpensItsOwnStore) {
    Preferences::SetString("k", "first folder");
    Preferences::Save();

    fs::path second = dir_ / "nested" / "second";
    // There is no Close here: the store has to notice the new folder by itself at its next use.
    // Two levels of this path do not exist yet and must be created.
    Application::SetWritableDataPath(second.string());
    EXPECT_FALSE(Preferences::HasKey("k"));
    Preferences::SetString("k", "second folder");
    Preferences::Save();
    EXPECT_TRUE(fs::exists(second / Preferences::kFileName));

    // Both stores are saved before each switch, so no pending change is involved in going back and
    // forth.
    Application::SetWritableDataPath(dir_.string());
    EXPECT_EQ(Preferences::GetString("k"), "first folder");
    Application::SetWritableDataPath(second.string());
    EXPECT_EQ(Preferences::GetString("k"), "second folder");
    EXPECT_TRUE(errors_.empty());
}

// Another connection to the store file holding an exclusive transaction: no one else reads or
// writes until it is released.
class StoreLock {
public:
    explicit StoreLock(const fs::path& file) {
        // The checks here are not fatal because gtest's fatal assertions cannot be used in a
        // constructor.
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~StoreLock() { Release(); }
    void Release() {
        // Allows the explicit release in a test to be followed by the one from the destructor,
        // which then does nothing.
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// A save that fails only after waiting out the busy timeout, and keeps its changes pending.
void ExpectSaveWaitsAndFails(std::vector<std::string>& errors) {
    // Compares with the count on entry, so the helper also works when earlier errors are still in
    // the list.
    size_t before = errors.size();
    auto start = std::chrono::steady_clock::now();
    Preferences::Save();
    // Just a lower bound: an upper one would fail on a slow machine. The steady clock cannot jump
    // when the system time is set.
    EXPECT_GE(std::chrono::steady_clock::now() - start, kBusyTimeout);
    ASSERT_EQ(errors.size(), before + 1);
    // SQLite's own text for a busy database is "database is locked", so the log entry has to carry
    // the reason.
    EXPECT_NE(errors.back().find("locked"), std::string::npos) << errors.back();
}

struct BusyStartCase {
    const char* name;
    std::function<void()> whileLocked;  // what the run does before the store can be read
    bool firstAfterReleaseIsSave;       // else a read
    Expected expected;
};

// While the file cannot be read, the store knows its own changes but not what they apply to. It
// must remember them and lay them over the file's rows once the lock is gone, whether a read or a
// save comes first.
TEST_F(PreferencesTest, StoreLockedAtOpenIsReadWhenFreeAndThisRunsChangesWin) {
    const BusyStartCase cases[] = {
        {"sets and a delete, then a read",
         [] {
             Preferences::SetString("old", "changed");
             Preferences::SetString("mine", "new");
             Preferences::DeleteKey("gone");
         },
         false,
         {{"old", "changed"}, {"mine", "new"}, {"gone", std::nullopt}, {"kept", "file"}}},
        {"sets and a delete, then a save",
         [] {
             Preferences::SetString("old", "changed");
             Preferences::SetString("mine", "new");
             Preferences::DeleteKey("gone");
         },
         true,
         {{"old", "changed"}, {"mine", "new"}, {"gone", std::nullopt}, {"kept", "file"}}},
        {"delete all, then a set",
         [] {
             // This must also cover rows the store has never seen: "kept" and "gone" are in the
             // file, yet both have to be absent afterwards.
             Preferences::DeleteAll();
             Preferences::SetString("mine", "new");
         },
         false,
         {{"old", std::nullopt}, {"mine", "new"}, {"gone", std::nullopt}, {"kept", std::nullopt}}},
        {"a set, deleted again",
         [] {
             Preferences::SetString("old", "changed");
             // The delete has to outlast the set it cancels. Merely forgetting the pending set
             // would bring back the file's "old" after the release.
             Preferences::DeleteKey("old");
         },
         true,
         {{"old", std::nullopt}, {"kept", "file"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::DeleteAll();
        for (const char* key : {"old", "gone", "kept"}) Preferences::SetString(key, "file");
        Preferences::Save();
        // Closed so that the next use has to open the file, and by then the lock is held.
        Preferences::Close();
        errors_.clear();

        StoreLock lock(file());
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(Preferences::HasKey("kept")) << "the file cannot be read while it is locked";
        EXPECT_GE(std::chrono::steady_clock::now() - start, kBusyTimeout) << "the open waits for the lock";
        ASSERT_EQ(errors_.size(), 1u) << "empty values are logged once";
        EXPECT_NE(errors_[0].find(file().string()), std::string::npos) << errors_[0];
        c.whileLocked();
        // What this run set reads back at once, and reads of a busy store log nothing more.
        if (c.expected.count("mine")) {
            EXPECT_EQ(Preferences::GetString("mine"), "new");
        }
        EXPECT_EQ(errors_.size(), 1u);
        // The failed save must leave the changes pending, since the checks after the release still
        // expect them.
        ExpectSaveWaitsAndFails(errors_);

        lock.Release();
        errors_.clear();
        if (c.firstAfterReleaseIsSave) Preferences::Save();
        ExpectContent(c.expected, "after the lock is released");
        Preferences::Save();
        Preferences::Close();
        ExpectContent(c.expected, "after saving and reopening");
        // The streamed part is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(errors_.empty()) << errors_.front();
        EXPECT_FALSE(fs::exists(file().string() + ".corrupt")) << "a busy store is not a bad one";
    }
}

// Unlike the cases above, the store has already read its file when the lock is taken, so reads go
// on working and just the save fails.
TEST_F(PreferencesTest, SaveWhileAnotherHoldsTheLockKeepsTheChangesForTheNextSave) {
    Preferences::SetString("a", "1");
    Preferences::Save();
    Preferences::SetString("a", "2");
    Preferences::SetString("b", "3");
    {
        // The lock ends with this block, before the save that is expected to succeed.
        StoreLock lock(file());
        ExpectSaveWaitsAndFails(errors_);
        EXPECT_EQ(Preferences::GetString("a"), "2");
    }
    Preferences::Save();
    Preferences::Close();
    EXPECT_EQ(Preferences::GetString("a"), "2");
    EXPECT_EQ(Preferences::GetString("b"), "3");
    EXPECT_EQ(errors_.size(), 1u);
}

}  // namespace
}  // namespace VornEngine
