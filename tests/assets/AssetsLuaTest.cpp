// The assets folder as the scripts reach it: host.ABConf, host.EditLoadCheck, host.AsyncJust.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/ABConf.h"
#include "assets/AssetsBindings.h"
#include "assets/EditLoadCheck.h"
#include "engine/Application.h"
#include "engine/AssetUpload.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/lua/LuaBinding.h"
#include "tests/testkit/LogCapture.h"
#include "tests/testkit/LuaFixture.h"
#include "tests/testkit/TempFolder.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

namespace {

// Runs the asset bindings inside a Lua state and compares what scripts get back, as text, with
// fixed expectations. SetUp clears the state kept by the engine, the upload settings and the two
// key tables before it registers the bindings, since that state outlives a single test. Short
// chunks then go through Eval one by one, and a last script changes the upload settings and is
// judged by the log lines it leaves.
class AssetsLuaTest : public VornTest::LuaFixture {
protected:
    void SetUp() override {
        Engine::Reset();
        AssetUpload::Reset();
        ABConf::Reset();
        EditLoadCheck::Reset();
        Log::SetEcho(false);
        VornTest::CaptureLog(logs);
        // The temporary folder has no resources in it, so the key table that scripts see is built
        // from its fixed keys alone.
        Application::SetProjectDataPath(tmp.str());
        RegisterAssetsBindings(lua);
    }
    void TearDown() override {
        ABConf::Reset();
        EditLoadCheck::Reset();
        AssetUpload::Reset();
        Engine::Reset();
    }
    VornTest::TempFolder tmp;
    std::vector<std::string> logs;
};

TEST_F(AssetsLuaTest, EveryMemberAnswersFromLua) {
    struct Case {
        const char* body;
        const char* expected;
    } cases[] = {
        {"return host.ABConf.ContainsKey('prefab.fight.fight_scene.rougue_hotfix')", "true"},
        {"return host.ABConf.ContainsKey('res/role')", "false"},
        {"return host.ABConf.GetDic()['sound.sounds_ogg.20240103']", "true"},
        {"local n = 0 for _ in pairs(host.ABConf.GetExDic()) do n = n + 1 end return n", "2"},
        {"return host.ABConf.GetExDic()['res/eudumon']", "true"},
        {"local n = 0 for _ in pairs(host.EditLoadCheck.GetSpriteDic()) do n = n + 1 end return n", "94"},
        {"return host.EditLoadCheck.GetSpriteDic().tilemap", "true"},
        {"return select(2, pcall(host.ABConf.phandle, '..', true)):find('refused') ~= nil", "true"},
        {"return host.ABConf.New() ~= nil and host.EditLoadCheck.New() ~= nil and host.AsyncJust.New() ~= "
         "nil",
         "true"},
        {"return host.VornEngine.ThreadPriority.BelowNormal", "1"},
    };
    for (auto& c : cases) EXPECT_EQ(Eval(c.body), c.expected) << c.body;

    // Building the key table logs the folders it could not find; those lines must go, because the
    // list is compared whole below.
    logs.clear();
    lua.DoString(R"(
        host.AsyncJust.SetAsyncUploadTimeSlice(4)
        host.AsyncJust.SetAsyncUploadBufferSize(32)
        host.AsyncJust.SetBackgroundLoadingPriority(host.VornEngine.ThreadPriority.Low)
        host.AsyncJust.show()
    )");
    // Exactly three lines: the setters log nothing for values in range, and the priority is
    // written by its name.
    EXPECT_EQ(logs, (std::vector<std::string>{"asyncUploadTimeSlice = 4", "asyncUploadBufferSize = 32",
                                              "backgroundLoadingPriority = Low"}));
}

}  // namespace
