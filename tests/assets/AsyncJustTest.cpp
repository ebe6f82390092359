// AsyncJust: the three settings it sets, their ranges, and show() logging them unchanged.
#include "assets/AsyncJust.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/testkit/LogCapture.h"

using namespace VornEngine;

namespace {

// Drives the AsyncJust setters and reads the results back from AssetUpload, the shared state they
// write to. That state outlives a test, so it is reset before and after each one, and in the table
// test before each row as well. Messages are kept in two lists, which lets a test check the lines
// of show() and the warnings separately.
class AsyncJustTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        AssetUpload::Reset();
        Log::SetEcho(false);
        VornTest::CaptureLog(infos, LogType::Log, warnings);
    }
    void TearDown() override {
        AssetUpload::Reset();
        Engine::Reset();
    }
    std::vector<std::string> infos, warnings;
};

TEST_F(AsyncJustTest, ShowLogsTheThreeValuesInOrderAndChangesNothing) {
    AsyncJust::SetAsyncUploadTimeSlice(8);
    AsyncJust::SetAsyncUploadBufferSize(16);
    AsyncJust::SetBackgroundLoadingPriority(ThreadPriority::High);
    AsyncJust::show();
    EXPECT_EQ(infos, (std::vector<std::string>{"asyncUploadTimeSlice = 8", "asyncUploadBufferSize = 16",
                                               "backgroundLoadingPriority = High"}));
    // Read back after show(), so a show() that altered a setting while logging it would be caught.
    EXPECT_EQ(AssetUpload::asyncUploadTimeSlice(), 8);
    EXPECT_EQ(AssetUpload::asyncUploadBufferSize(), 16);
    EXPECT_EQ(AssetUpload::backgroundLoadingPriority(), ThreadPriority::High);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AsyncJustTest, ValuesOutsideTheEnginesRangesAreClampedOrRefusedWithAWarning) {
    struct Case {
        const char* name;
        void (*set)();
        // The state expected after the call. The defaults are 2, 4 and Normal, so SliceAbove turns
        // 1000 into 33 and leaves the other two alone.
        int slice, buffer;
        ThreadPriority priority;
    } cases[] = {
        {"SliceBelow", [] { AsyncJust::SetAsyncUploadTimeSlice(0); }, 1, 4, ThreadPriority::Normal},
        {"SliceAbove", [] { AsyncJust::SetAsyncUploadTimeSlice(1000); }, 33, 4, ThreadPriority::Normal},
        {"BufferBelow", [] { AsyncJust::SetAsyncUploadBufferSize(-5); }, 2, 2, ThreadPriority::Normal},
        {"BufferAbove", [] { AsyncJust::SetAsyncUploadBufferSize(1 << 30); }, 2, 2047,
         ThreadPriority::Normal},
        {"NoSuchPriority", [] { AsyncJust::SetBackgroundLoadingPriority(static_cast<ThreadPriority>(3)); }, 2,
         4, ThreadPriority::Normal},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a row would inherit the setting clamped by the row before it, and its two
        // untouched values would not match.
        AssetUpload::Reset();
        warnings.clear();
        c.set();
        EXPECT_EQ(warnings.size(), 1u);
        EXPECT_EQ(AssetUpload::asyncUploadTimeSlice(), c.slice);
        EXPECT_EQ(AssetUpload::asyncUploadBufferSize(), c.buffer);
        EXPECT_EQ(AssetUpload::backgroundLoadingPriority(), c.priority);
    }
}

}  // namespace
