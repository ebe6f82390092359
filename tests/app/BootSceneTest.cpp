// label: e2e
// The player from the boot scene: boot, logo and launcher over the demo package, with the player
// as the native side (its own Start_Play, or the scripted activity's answer, or --native).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/testkit/Subprocess.h"
#include "tests/testkit/TempFolder.h"

namespace {

using VornTest::Execute;
using VornTest::Result;

// A message that only the launcher scene's object receives shows which scene runs at frame 300:
// its receiver logs text that is not JSON.
constexpr const char* kProbe =
    R"({"frame": 300, "object": "Launcher", "method": "local_platform_msg", "text": "probe"})";
// The receiver's log text followed by the probe's own text, so a match shows that the message
// arrived.
constexpr const char* kInLauncher = "jison有问题！！！probe";
// Logged when the probe finds no such object, which means that another scene is still running at
// frame 300.
constexpr const char* kNotInLauncher = "no active object named 'Launcher'";

class BootSceneTest : public ::testing::Test {
protected:
    // The bound of 310 leaves ten frames after the probe for its effect to reach the output. The
    // caller's options come last on the command line.
    Result Player(const std::string& args) {
        return Execute(std::string(VORN_PLAYER) + " --package " + VORN_SOURCE_DIR +
                       "/examples/demo/v1/package --data " + (tmp / "data") + " --project " +
                       (tmp / "project") + " --scene boot --fast --frames 310 " + args);
    }
    // Each call writes a file of its own.
    std::string Native(const std::string& entries) {
        // Native and Activity share the counter, so a test that calls both might get native1.json
        // and activity2.json. The names stay unique whichever call is evaluated first.
        std::string file = tmp / ("native" + std::to_string(++files) + ".json");
        // The brackets are added here, so callers pass bare entries, separated by commas when
        // there are several.
        VornTest::WriteFile(file, "[" + entries + "]");
        return "--native " + file;
    }
    std::string Activity(const std::string& answer) {
        std::string file = tmp / ("activity" + std::to_string(++files) + ".json");
        // The answer goes into the JSON as it stands, so it must not contain quotes or
        // backslashes.
        VornTest::WriteFile(file, R"({"answers": {"CommonInterface": ")" + answer + R"("}})");
        return "--activity " + file;
    }
    VornTest::TempFolder tmp;
    int files = 0;
};

// The splash must come before the launcher. The picture's line only has to be present, as its
// place in the order is not compared.
TEST_F(BootSceneTest, WithoutAnActivityThePlayerStartsTheSplashAndReachesTheLauncher) {
    Result run = Player(Native(kProbe));
    EXPECT_EQ(run.status, 0) << run.output;
    size_t picture = run.output.find("解析LOGOfile://");
    size_t splash = run.output.find("hide_logo: 0");
    size_t launcher = run.output.find(kInLauncher);
    ASSERT_NE(picture, std::string::npos) << run.output;
    ASSERT_NE(splash, std::string::npos) << run.output;
    ASSERT_NE(launcher, std::string::npos) << run.output;
    EXPECT_LT(splash, launcher);
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
}

// The answer "isinit" is enough to get to the launcher. With "wait" the player stays out of it
// unless Start_Play reaches the Logo object, here at frame 20, long before the probe at 300.
TEST_F(BootSceneTest, WithAnActivityTheSplashWaitsForItsAnswerOrForStartPlay) {
    struct Case {
        const char* name;
        std::string args;
        const char* expect;
    } cases[] = {
        {"answers isinit", Activity("isinit") + " --platform android " + Native(kProbe), kInLauncher},
        {"answers otherwise, nobody calls Start_Play",
         Activity("wait") + " --platform android " + Native(kProbe), kNotInLauncher},
        {"answers otherwise, --native calls Start_Play",
         Activity("wait") + " --platform android " +
             Native(std::string(R"({"frame": 20, "object": "Logo", "method": "Start_Play", "text": ""},)") +
                    kProbe),
         kInLauncher},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Result run = Player(c.args);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.expect), std::string::npos) << run.output;
        // This compares pointers, not text. It works because the table stores the constant itself;
        // a case with its own literal of the same words could miss this branch.
        if (c.expect == kNotInLauncher) {
            EXPECT_EQ(run.output.find("hide_logo"), std::string::npos) << "the splash routine never ran";
        }
    }
}

// The scripts are an object in place of the array, an entry at frame 0, an entry without its text,
// and text that is not JSON. Each must end with status 2 and a message that names the file.
TEST_F(BootSceneTest, ABadNativeScriptIsRefusedBeforeItRuns) {
    for (const char* script :
         {R"({"frame": 1})", R"([{"frame": 0, "object": "a", "method": "m", "text": ""}])",
          R"([{"frame": 1, "object": "a", "method": "m"}])", "not json"}) {
        SCOPED_TRACE(script);
        VornTest::WriteFile(tmp / "bad.json", script);
        Result run = Player("--native " + (tmp / "bad.json"));
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find("vorn-player: " + (tmp / "bad.json")), std::string::npos) << run.output;
    }
}

}  // namespace
