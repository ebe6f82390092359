// label: integration
// The threaded unzip: the order and count of the worker's callbacks, one completion on every
// path (archives that cannot be opened, throwing callbacks), parallel unzips into one folder,
// and workers joined at shutdown. Tests wait on the completion with a bound, never sleep.
#include "launcher/ZipHandle.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "tests/launcher/ZipTestArchive.h"
#include "tests/testkit/LogCapture.h"
#include "tests/testkit/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using VornEngine::Log;
using VornEngine::LogType;
using VornEngine::MainThread;
using Bytes = std::vector<uint8_t>;

using VornTest::ReadFile;

using VornTest::LibZip;

// What the worker reported, and a bounded wait for its completion.
struct Outcome {
    // Guards the fields the callbacks write from worker threads. The tests read those fields
    // without the lock, which is sound only after the workers have been joined.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<int64_t, int64_t>> progress;
    std::vector<bool> results;
    // Taken when the Outcome is constructed, so build it on the thread that starts the unzip. One
    // callback on that thread is enough to turn onCaller true for good.
    std::thread::id caller = std::this_thread::get_id();
    bool onCaller = false;

    // The returned function holds a pointer to this Outcome, so the Outcome has to outlive the
    // worker that calls it.
    std::function<void(bool)> cb() {
        return [this](bool ok) {
            std::lock_guard lock(mutex);
            onCaller |= std::this_thread::get_id() == caller;
            results.push_back(ok);
            changed.notify_all();
        };
    }
    std::function<void(int64_t, int64_t)> pro_cb() {
        return [this](int64_t current, int64_t total) {
            std::lock_guard lock(mutex);
            onCaller |= std::this_thread::get_id() == caller;
            progress.emplace_back(current, total);
        };
    }
    // Returns at the first completion, or false after 30 seconds. The predicate also covers a
    // completion that arrived before the wait began. A second completion would go unnoticed here,
    // so tests that count results join the workers first.
    bool Wait() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [this] { return !results.empty(); });
    }
};

class ZipHandleTest : public ::testing::Test {
protected:
    void SetUp() override {
        VornEngine::Engine::Get();
        Log::SetEcho(false);
        logId = VornTest::CaptureLog(errors, {LogType::Error});
    }
    // Join first, so that no worker can still log; then deliver the queued lines while the
    // subscription that fills errors exists; unsubscribe last.
    void TearDown() override {
        ZipHandle::JoinAll();
        MainThread::Drain();
        Log::Unsubscribe(logId);
    }

    // Joins the workers and delivers what they logged.
    void Settle() {
        // In the other order, a line logged between the drain and the join would stay queued and
        // be missing from errors.
        ZipHandle::JoinAll();
        MainThread::Drain();
    }

    // Writes the bytes under the test folder, replacing a file of the same name. The stream is a
    // temporary, closed at the end of its statement, so the file is complete when the path is
    // returned.
    fs::path Archive(const std::string& name, const Bytes& bytes) {
        fs::path path = dir / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    // Must stay above dir: members are initialized in declaration order, and dir reads tmp.path().
    VornTest::TempFolder tmp;
    fs::path dir = tmp.path();
    int logId = 0;
    std::vector<std::string> errors;
};

TEST_F(ZipHandleTest, ReportsProgressPerFileThenOneCompletionOnTheWorker) {
    using Progress = std::vector<std::pair<int64_t, int64_t>>;
    // One archive with its expected outcome. The progress pairs are (current, total), so an
    // archive of four entries, two of them folders, stops at 2 of 4: the completion, not current
    // reaching total, marks the end.
    struct Case {
        const char* fault;
        Bytes archive;
        bool emptyOutput;
        bool result;
        Progress progress;
    };
    const Case cases[] = {
        {"an empty archive: no progress, then success", LibZip({}), false, true, {}},
        {"folder entries count in the total but never as written",
         LibZip({{"a/", ""}, {"a/b/", ""}, {"a/b/c.txt", "c"}, {"d.txt", "d"}}),
         false,
         true,
         {{1, 4}, {2, 4}}},
        {"files without folder entries reach the total",
         LibZip({{"x/y/z.txt", "z"}, {"w.txt", "w"}}),
         false,
         true,
         {{1, 2}, {2, 2}}},
        {"not a zip", Bytes{'n', 'o', 'p', 'e'}, false, false, {}},
        {"empty bytes", Bytes{}, false, false, {}},
        {"a truncated archive",
         [] {
             Bytes b = LibZip({{"a.txt", std::string(5000, 'a')}, {"b.txt", "b"}});
             // The end record takes 22 bytes, so cutting 30 removes all of it and the last 8 bytes
             // of the central directory. The archive then fails to open, before any entry is
             // written.
             b.resize(b.size() - 30);
             return b;
         }(),
         false,
         false,
         {}},
        {"an empty output path", LibZip({{"a.txt", "a"}}), true, false, {}},
        {"two entries naming one stream: refused before any file, no progress",
         VornTest::RawZip().Add("a.txt", "a").Alias("b.txt", "a", 0).Build(),
         false,
         false,
         {}},
    };
    for (const Case& c : cases) {
        for (bool bytesForm : {false, true}) {
            std::string form = std::string(c.fault) + (bytesForm ? " (bytes)" : " (path)");
            // Starts each run without the folder, so the check for its absence below speaks of
            // this run alone.
            fs::remove_all(dir / "out");
            Outcome outcome;
            std::string out = c.emptyOutput ? "" : (dir / "out").string();
            // The type of the first argument picks the form: a byte vector is the archive itself,
            // a string is the path to it.
            if (bytesForm)
                ZipHandle::UnzipFileAsync(c.archive, out, outcome.cb(), outcome.pro_cb());
            else
                ZipHandle::UnzipFileAsync(Archive("a.zip", c.archive).string(), out, outcome.cb(),
                                          outcome.pro_cb());
            ASSERT_TRUE(outcome.Wait()) << form;
            // Even after the wait, the join is needed: it makes the reads below free of races,
            // lets a surplus completion show up, and brings the logged errors in.
            Settle();
            // Comparing with a one-element vector checks the value and the count together: two
            // completions fail even if both carry the right result.
            EXPECT_EQ(outcome.results, std::vector<bool>{c.result}) << form;
            EXPECT_EQ(outcome.progress, c.progress) << form;
            EXPECT_FALSE(outcome.onCaller) << form;
            if (!c.result) {
                EXPECT_FALSE(fs::exists(dir / "out")) << form;
            }
            // An empty output path is the one failure expected to log no error; the other failing
            // cases must log at least one.
            EXPECT_EQ(errors.empty(), c.result || c.emptyOutput) << form;
            // The failure is logged as the unzip form logs it.
            const char* prefix = bytesForm ? "[ZipUtility.UnzipFile]: " : "[ZipUtility.UnzipFile@@]: ";
            // rfind with position 0 can match only at the start, so this is a "begins with" test.
            for (const std::string& e : errors) EXPECT_EQ(e.rfind(prefix, 0), 0u) << form << ": " << e;
            errors.clear();
        }
    }

    // A missing file, and no callbacks at all.
    Outcome missing;
    ZipHandle::UnzipFileAsync((dir / "none.zip").string(), (dir / "out").string(), missing.cb(),
                              missing.pro_cb());
    ASSERT_TRUE(missing.Wait());
    ZipHandle::UnzipFileAsync((dir / "none.zip").string(), (dir / "out").string(), nullptr, nullptr);
    ZipHandle::UnzipFileAsync(LibZip({{"a.txt", "a"}}), (dir / "quiet").string(), nullptr, nullptr);
    Settle();
    EXPECT_EQ(missing.results, std::vector<bool>{false});
    EXPECT_EQ(ReadFile(dir / "quiet/a.txt"), "a");
    // One line for each of the two unzips of the missing file; the good archive adds none.
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& e : errors) EXPECT_EQ(e.rfind("[ZipUtility.UnzipFile@@]: ", 0), 0u) << e;
}

TEST_F(ZipHandleTest, ThrowingCallbacksStillEndInExactlyOneCompletion) {
    Bytes archive = LibZip({{"a.txt", "a"}, {"b.txt", "b"}});

    // An exception from the progress callback turns the unzip into a failure, yet the completion
    // still arrives, with false.
    Outcome progressThrows;
    ZipHandle::UnzipFileAsync(archive, (dir / "p").string(), progressThrows.cb(),
                              [](int64_t, int64_t) { throw std::runtime_error("progress"); });
    ASSERT_TRUE(progressThrows.Wait());

    std::mutex mutex;
    int completions = 0;
    ZipHandle::UnzipFileAsync(
        archive, (dir / "c").string(),
        [&](bool) {
            // The guard is released while the exception unwinds, so a second completion would be
            // counted rather than block.
            std::lock_guard lock(mutex);
            ++completions;
            throw std::runtime_error("completion");
        },
        nullptr);
    Settle();
    EXPECT_EQ(progressThrows.results, std::vector<bool>{false});
    EXPECT_EQ(completions, 1);
    // The completion throws only after the files are written, so they stay in place.
    EXPECT_EQ(ReadFile(dir / "c/b.txt"), "b");
    // One logged error for each throwing callback.
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(ZipHandleTest, ParallelUnzipsIntoOneFolderEachWriteWholeFiles) {
    // The two contents differ in both length and character, so a mixed or cut-off file equals
    // neither.
    std::string one(300000, '1'), two(200000, '2');
    std::vector<VornTest::ZipTestEntry> first, second;
    for (int i = 0; i < 50; ++i) {
        first.emplace_back("shared/f" + std::to_string(i) + ".bin", one);
        second.emplace_back("shared/f" + std::to_string(i) + ".bin", two);
        first.emplace_back("one/f" + std::to_string(i), "1");
        second.emplace_back("two/f" + std::to_string(i), "2");
    }
    Outcome a, b;
    ZipHandle::UnzipFileAsync(LibZip(first), (dir / "out").string(), a.cb(), nullptr);
    ZipHandle::UnzipFileAsync(Archive("second.zip", LibZip(second)).string(), (dir / "out").string(), b.cb(),
                              nullptr);
    ASSERT_TRUE(a.Wait());
    ASSERT_TRUE(b.Wait());
    Settle();
    EXPECT_EQ(a.results, std::vector<bool>{true});
    EXPECT_EQ(b.results, std::vector<bool>{true});
    size_t files = 0;
    // For a shared name either archive may win, but the file must be whole. Files in the other two
    // folders come from one archive each.
    for (auto& e : fs::recursive_directory_iterator(dir / "out")) {
        if (!e.is_regular_file()) continue;
        ++files;
        std::string data = ReadFile(e.path());
        std::string parent = e.path().parent_path().filename().string();
        if (parent == "shared")
            EXPECT_TRUE(data == one || data == two) << e.path() << " is a mix of both archives";
        else
            EXPECT_EQ(data, parent == "one" ? "1" : "2") << e.path();
    }
    // 50 shared names written by both archives, plus 50 under one/ and 50 under two/.
    EXPECT_EQ(files, 150u) << "a temporary file was left behind or a file is missing";
}

TEST_F(ZipHandleTest, EngineShutdownJoinsTheWorkers) {
    std::vector<VornTest::ZipTestEntry> items;
    // Enough data, 200 files of 20000 bytes, to make it likely that workers are still busy when
    // the shutdown begins.
    for (int i = 0; i < 200; ++i) items.emplace_back("f" + std::to_string(i), std::string(20000, 'x'));
    Bytes archive = LibZip(items);
    std::atomic<int> done{0};
    for (int i = 0; i < 4; ++i)
        ZipHandle::UnzipFileAsync(
            archive, (dir / ("out" + std::to_string(i))).string(), [&](bool) { ++done; }, nullptr);
    // There is no wait beforehand: all four completions can be counted on right after this call
    // only if it joins the workers. TearDown joins and drains once more afterwards.
    VornEngine::Engine::Get().Shutdown();
    EXPECT_EQ(done, 4);
}

}  // namespace
