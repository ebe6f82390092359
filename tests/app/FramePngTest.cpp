// label: e2e
// The player's --frame-png: the last frame as a PNG picture of the screen's size, and a path that
// cannot be written refused with exit status 2.
#include <gtest/gtest.h>

#include <string>

#include "engine/TextureDecoder.h"
#include "tests/testkit/Subprocess.h"
#include "tests/testkit/TempFolder.h"

namespace {

using VornTest::Execute;
using VornTest::Result;

class FramePngTest : public ::testing::Test {
protected:
    Result Player(const std::string& png) {
        return Execute(std::string(VORN_PLAYER) + " --package " + VORN_SOURCE_DIR +
                       "/examples/demo/v1/package --data " + (tmp / "data") + " --project " +
                       (tmp / "project") + " --scene boot --fast --frames 5 --quiet --frame-png " + png);
    }
    VornTest::TempFolder tmp;
};

TEST_F(FramePngTest, LastFrameIsWrittenAtTheScreensSize) {
    Result run = Player(tmp / "frame.png");
    ASSERT_EQ(run.status, 0) << run.output;
    std::string error;
    auto picture = VornEngine::TextureDecoder::Decode(VornTest::ReadFile(tmp / "frame.png"), error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, 750u);
    EXPECT_EQ(picture->height, 1334u);
}

TEST_F(FramePngTest, AnUnwritablePathEndsWithStatusTwo) {
    Result run = Player(tmp / "missing/folder/frame.png");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("vorn-player: --frame-png: cannot write"), std::string::npos) << run.output;
}

}  // namespace
