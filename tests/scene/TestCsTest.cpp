// The hook check component: without replacements its start-up writes "old_text" into the first
// text at or below it; replacements of its start-up, step and constructor installed from Lua run
// in their place with the component, and a failing one is logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "engine/lua/LuaHooks.h"
#include "scene/SceneBindings.h"
#include "scene/TestCs.h"
#include "tests/testkit/LogCapture.h"

using namespace VornEngine;

namespace {

class TestCsTest : public ::testing::Test {
protected:
    // TestCs is not added here: a constructor replacement has to be installed before the component
    // is made, so each test adds it when ready. The text sits on a child of the holder, so the
    // start-up has to search below its own object.
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        VornTest::CaptureLog(logs);
        Lua::RegisterEngineBindings(lua);
        Lua::LuaHooks::Bind(lua);
        RegisterSceneBindings(lua);
        lua.DoString("calls = {}");
        holder = SceneObject::Create("holder");
        label = SceneObject::Create("label", holder)->AddComponent<Text>();
        label->text = "new";
    }
    // The hooks belong to the class and not to a component, so resetting the scene is not relied
    // on to remove them. Their functions come from this fixture's Lua state, which ends with the
    // test.
    void TearDown() override {
        TestCs::hooks().Clear();
        Engine::Reset();
    }
    // Returns the recorded calls joined by spaces and starts a new list, so each check sees only
    // what came since the last one.
    std::string Calls() {
        lua.DoString("__r = table.concat(calls, ' '); calls = {}");
        lua_getglobal(lua, "__r");
        std::string r = lua_tostring(lua, -1);
        lua_pop(lua, 1);
        return r;
    }

    Lua::LuaState lua;
    std::vector<std::string> logs;
    SceneObject* holder = nullptr;
    Text* label = nullptr;
};

}  // namespace

TEST_F(TestCsTest, WithoutHooksTheStartUpShowsOldText) {
    holder->AddComponent<TestCs>();
    Engine::Get().RunFrames(2, 0.125f);
    EXPECT_EQ(label->text, "old_text");
}

TEST_F(TestCsTest, InstalledHooksRunInPlaceOfEachStepWithTheComponent) {
    lua.DoString(R"(
        local H = host.VornEngine.LuaHooks
        H.Install('TestCs', '.ctor', function(self) calls[#calls + 1] = 'ctor' end)
        H.Install('TestCs', 'Start', function(self) calls[#calls + 1] = 'start:' .. self.sceneObject.name end)
        H.Install('TestCs', 'Update', function(self) calls[#calls + 1] = 'update' end)
    )");
    holder->AddComponent<TestCs>();
    // The constructor replacement has already run inside AddComponent, before any frame.
    EXPECT_EQ(Calls(), "ctor");
    Engine::Get().RunFrames(2, 0.125f);
    // Two frames give one start and two updates, so the first frame runs both steps.
    EXPECT_EQ(Calls(), "start:holder update update");
    EXPECT_EQ(label->text, "new") << "the replaced start-up writes nothing";

    // With the replacement gone the next frame must record nothing.
    lua.DoString("host.VornEngine.LuaHooks.Remove('TestCs', 'Update')");
    Engine::Get().Step(0.125f);
    EXPECT_EQ(Calls(), "");
}

// The component's own start-up is not used as a fallback after the error: the label keeps "new".
TEST_F(TestCsTest, AFailingReplacementIsLoggedAndTheFrameGoesOn) {
    lua.DoString("host.VornEngine.LuaHooks.Install('TestCs', 'Start', function() error('broken start') end)");
    holder->AddComponent<TestCs>();
    Engine::Get().RunFrames(2, 0.125f);
    bool logged = false;
    // Searches for a part of the message, because Lua puts the script position in front of an
    // error string.
    for (auto& m : logs) logged = logged || m.find("broken start") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(label->text, "new");
}

TEST_F(TestCsTest, TheDevelopmentComponentsAreReachedByTheirNames) {
    // An entry is true only if the name works for both adding and finding. tostring is needed
    // because table.concat refuses booleans.
    lua.DoString(R"(
        o = host.VornEngine.SceneObject.New('dev')
        names = {}
        for _, n in ipairs({'TestCs', 'UILineTest', 'EffectProfTest', 'TMP_TextEventHandler_ZV'}) do
            names[#names + 1] = tostring(o:AddComponent(n) ~= nil and o:GetComponent(n) ~= nil)
        end
        calls = names
    )");
    EXPECT_EQ(Calls(), "true true true true");
}
