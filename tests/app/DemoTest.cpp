// label: e2e
// The demo end to end: vorn-pack encrypts the demo's Lua tree, vorn-player runs the main scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/testkit/Subprocess.h"
#include "tests/testkit/TempFolder.h"

namespace {

using VornTest::Execute;
using VornTest::Result;

// GoogleTest builds a new fixture for each test, so every test has its own data folder and has to
// pack a Lua tree first if it needs one.
class DemoTest : public ::testing::Test {
protected:
    // Returns the command line without running it, so that a test can put timeout in front.
    std::string Player(const std::string& args) {
        return std::string(VORN_PLAYER) + " --package " + VORN_SOURCE_DIR +
               "/examples/demo/v1/package --data " + (tmp / "data") + " --project " + (tmp / "project") +
               " --scene main " + args;
    }
    VornTest::TempFolder tmp;
};

TEST_F(DemoTest, PackedDemoRunsAndReportsItsStatus) {
    // Packs into the lua folder under the data folder that Player passes, so this has to come
    // before the run.
    Result pack = Execute(std::string(VORN_PACK) + " lua " + VORN_SOURCE_DIR + "/examples/demo/v1/lua " +
                          (tmp / "data/lua"));
    ASSERT_EQ(pack.status, 0) << pack.output;
    // The packed tree is encrypted: no plain Lua text left in the entry module.
    EXPECT_EQ(VornTest::ReadFile(tmp / "data/lua/fwk/zvfwk.lua").find("_z__fwk"), std::string::npos);

    Result run = Execute(Player("--fast --seconds 3"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("[vorn] init: root="), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("mode=4"), std::string::npos);
    EXPECT_NE(run.output.find("[vorn] start:"), std::string::npos);
    // Three seconds end at frame 180, which is 60 frames a second.
    EXPECT_NE(run.output.find("[vorn] frame 180, 3.0 s"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("lz4"), std::string::npos);
}

// The missing module does not end the process with a crash: the frame bound ends the run, and the
// failure shows in the status and the logged message.
TEST_F(DemoTest, AFailedStartKeepsRunningAndExitsWithStatusOne) {
    // No Lua tree at all: the entry module is missing.
    Result run = Execute(Player("--fast --frames 5"));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("module 'fwk.zvfwk' not found"), std::string::npos) << run.output;
}

TEST_F(DemoTest, ThePlayersMachineReachesEveryFolderOfTheSystem) {
    // A small entry module stands in for the demo's. It follows each dotted name from host, one
    // table at a time: for Skynet.Crypt it reads host.Skynet, then Crypt in that. A nil on the way
    // stays nil and prints "missing". The empty functions at the end give the player an entry
    // module that starts and runs its frames without doing anything.
    VornTest::WriteFile(tmp / "src/fwk/zvfwk.lua", R"(
        for _, name in ipairs({ "ZVFwk.Core.LuaLoader", "Fwk.Util.Downloader", "Skynet.Crypt",
                                "Qel.SDK.VornToPlatform", "LocalVornToPlatform", "Launcher_param",
                                "LauncherTool" }) do
            local value = host
            for part in name:gmatch("[^.]+") do value = value and value[part] end
            print("surface " .. name .. " " .. (value ~= nil and "bound" or "missing"))
        end
        _z__fwk = {}
        function _z__fwk:_z__init() end
        function _z__fwk:_z__start() end
        function _z__fwk:_z__late_update() end
    )");
    Result pack = Execute(std::string(VORN_PACK) + " lua " + (tmp / "src") + " " + (tmp / "data/lua"));
    ASSERT_EQ(pack.status, 0) << pack.output;
    Result run = Execute(Player("--fast --frames 2"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find(" missing"), std::string::npos) << run.output;
    // The check above would also pass if the script had printed nothing, so one expected line must
    // be present too.
    EXPECT_NE(run.output.find("surface Launcher_param bound"), std::string::npos) << run.output;
}

TEST_F(DemoTest, NegativeBoundsAreRefusedInsteadOfRunningForever) {
    for (std::string option : {"--frames", "--seconds"}) {
        // The time-out only stops a player that ignores the bound (status 124).
        Result run = Execute("timeout 10 " + Player("--fast " + option + " -1"));
        EXPECT_NE(run.status, 0) << option;
        EXPECT_NE(run.status, 124) << option << " ran on";
        // The option's name in the output ties the failure to the refused bound; a player that
        // failed for another reason would also give a nonzero status.
        EXPECT_NE(run.output.find(option), std::string::npos) << run.output;
    }
}

TEST_F(DemoTest, ATerminatedPlayerQuitsNormally) {
    Result pack = Execute(std::string(VORN_PACK) + " lua " + VORN_SOURCE_DIR + "/examples/demo/v1/lua " +
                          (tmp / "data/lua"));
    ASSERT_EQ(pack.status, 0) << pack.output;
    // No bound: only the signal ends the run, with the status of a normal quit.
    Result run = Execute("timeout --preserve-status -s TERM 2 " + Player(""));
    // With --preserve-status, timeout hands on the player's own status instead of 124. A player
    // that died of the signal would give 143 (128 + 15), so 0 means that it handled the signal and
    // quit.
    EXPECT_EQ(run.status, 0) << run.output;
    // Shows that the game had started before the signal came, so the quit is tested on a running
    // game.
    EXPECT_NE(run.output.find("[vorn] start:"), std::string::npos) << run.output;
}

TEST_F(DemoTest, PackingTheSameSourcesAgainGivesTheSameFiles) {
    // A digest that changed with every packing would make every launch download again.
    std::string source = std::string(VORN_SOURCE_DIR) + "/examples/demo/v2";
    // Two separate runs of the packer, so that anything that varies from one process to the next
    // would show up in the files.
    for (const char* out : {"a", "b"}) {
        Result pack = Execute(std::string(VORN_PACK) + " server " + source + " " + (tmp / out));
        ASSERT_EQ(pack.status, 0) << pack.output;
    }
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(tmp / "a")) {
        if (!e.is_regular_file()) continue;
        ++files;
        // The path below a, looked up again below b: a/x/y is compared with b/x/y, byte for byte.
        std::string rel = std::filesystem::relative(e.path(), tmp / "a").string();
        EXPECT_EQ(VornTest::ReadFile(e.path().string()), VornTest::ReadFile(tmp / ("b/" + rel))) << rel;
    }
    // Without a lower limit, an empty output folder would pass, since the loop would have nothing
    // to compare.
    EXPECT_GT(files, 10);
}

// Looks only for the option names, so the help text can be reworded freely; an option that is
// renamed has to be changed here as well.
TEST_F(DemoTest, HelpDescribesTheOptions) {
    Result run = Execute(std::string(VORN_PLAYER) + " --help");
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--package", "--data", "--platform", "--frames", "--seconds", "--fast"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

}  // namespace
