// label: unit
// The patcher's batched records: a held batch that falls due is synced beside the main thread
// and recorded in the order the records were made; Flush waits for it; a crash drops both.
#include "launcher/LauncherPatchRecord.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "tests/testkit/TempFolder.h"

using namespace VornEngine;

namespace {

class LauncherPatchRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        Application::SetWritableDataPath(data.str());
        Preferences::DeleteAll();
        LauncherPatchRecord::Hold(true);
    }
    void TearDown() override {
        LauncherPatchRecord::DropPending();
        LauncherPatchRecord::Hold(false);
        Engine::Reset();
    }
    // One batch's worth of records "k0".."k63" = `value`, closed by FlushIfDue.
    void FillAndClose(const std::string& value) {
        for (size_t i = 0; i < LauncherPatchRecord::kBatchRecords; ++i)
            LauncherPatchRecord::Record("k" + std::to_string(i), value, data.str());
        LauncherPatchRecord::FlushIfDue();
    }
    static std::string Pref(const std::string& key) { return Preferences::GetString(key); }

    VornTest::TempFolder data;
};

TEST_F(LauncherPatchRecordTest, ADueBatchIsSyncedAsideAndFlushRecordsItBeforeTheNextInOrder) {
    size_t syncs = LauncherPatchRecord::Syncs();
    FillAndClose("v1");
    LauncherPatchRecord::Record("k0", "v2", data.str());  // made while the first batch syncs
    EXPECT_EQ(LauncherPatchRecord::Pending(), LauncherPatchRecord::kBatchRecords + 1);
    EXPECT_EQ(Pref("k0"), "") << "recorded before its files were synced";
    LauncherPatchRecord::Flush();
    EXPECT_EQ(LauncherPatchRecord::Pending(), 0u);
    EXPECT_EQ(Pref("k0"), "v2") << "the later record must win";
    EXPECT_EQ(Pref("k63"), "v1");
    EXPECT_EQ(LauncherPatchRecord::Syncs() - syncs, 2u);
}

TEST_F(LauncherPatchRecordTest, ASyncedBatchIsRecordedByTheFrameLoopWithoutAFlush) {
    FillAndClose("v1");
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Pref("k63").empty() && std::chrono::steady_clock::now() < until) {
        Engine::Get().Step(0);
        std::this_thread::yield();
    }
    EXPECT_EQ(Pref("k0"), "v1");
    EXPECT_EQ(Pref("k63"), "v1");
    EXPECT_EQ(LauncherPatchRecord::Pending(), 0u);
}

TEST_F(LauncherPatchRecordTest, ACrashLosesTheBatchBeingSyncedAndTheOpenOneOnly) {
    LauncherPatchRecord::Record("before", "kept", data.str());
    LauncherPatchRecord::Flush();
    FillAndClose("v1");
    LauncherPatchRecord::Record("open", "v1", data.str());
    LauncherPatchRecord::DropPending();
    LauncherPatchRecord::Flush();
    Engine::Get().Step(0);  // a completion posted by the dropped sync records nothing
    EXPECT_EQ(Pref("before"), "kept");
    EXPECT_EQ(Pref("k0"), "");
    EXPECT_EQ(Pref("open"), "");
    EXPECT_EQ(LauncherPatchRecord::Pending(), 0u);
}

}  // namespace
