// The Lua environment and the main-scene driver: starts, restarts, new machines, events, the
// per-frame drive, low memory and the development log files.
#include <cstdlib>
#include <ctime>

#include "engine/Path.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/UtcClock.h"
#include "engine/lua/LuaBinding.h"
#include "tests/host/HostFixture.h"
#include "tests/testkit/LogCapture.h"

using namespace ZVFwk::Core;
using namespace VornEngine;
using VornEngine::Lua::LuaTable;

namespace {

// The entry module counts its own runs in a global and records every host call.
constexpr const char* kFramework = R"(
    runs = (runs or 0) + 1
    calls = {}
    local fwk = {}
    _z__fwk = fwk
    local function note(s) calls[#calls + 1] = s end
    function fwk:_z__init(name, cfg) note("init " .. name .. " " .. cfg.root .. " " .. cfg.mode) cfgs = cfgs or {} cfgs[#cfgs + 1] = cfg end
    function fwk:_z__start() note("start") end
    function fwk:_z__late_update(dt) note(string.format("late %.3f", dt)) end
    function fwk:_z__event(mod, en, param) note("event " .. mod .. " " .. en .. " " .. tostring(param.tag)) end
    function fwk:_z__res_event(mod, en, id) note("res " .. mod .. " " .. en .. " " .. id) end
    return fwk
)";

class ZVLuaEnvTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        WriteLua(P + "/lua/fwk/zvfwk.lua", kFramework, true);
    }
    std::string Eval(const std::string& expr) {
        lua_State* L = ZVLuaEnv::sEnv();
        std::string code = "return tostring(" + expr + ")";
        if (luaL_dostring(L, code.c_str()) != LUA_OK) return lua_tostring(L, -1);
        std::string r = lua_tostring(L, -1);
        lua_pop(L, 1);
        return r;
    }
    std::string Calls() { return Eval("table.concat(calls, ', ')"); }
    SceneObject* MainObject() {
        SceneObject* go = SceneObject::Create("Main");
        go->AddComponent<MainBehaviour>();
        return go;
    }
};

TEST_F(ZVLuaEnvTest, StartHandsTheFrameworkItsConfiguration) {
    ZVLuaEnv::Init();
    ZVLuaEnv::Start();
    EXPECT_EQ(Calls(), "init vorn " + ZVLuaEnv::RUN_LUA_PATH() + " 4, start");
    EXPECT_EQ(ZVLuaEnv::RUN_LUA_PATH(), Path::GetFullPath(P) + "/lua/");
    EXPECT_EQ(ZVLuaEnv::DEV_LUA_PATH(), Path::GetFullPath(tmp / "x/src/client") + "/");
}

TEST_F(ZVLuaEnvTest, LuaPathsAreFieldsTheScriptsMayWrite) {
    ZVLuaEnv::Init();
    ZVLuaEnv::Start();
    ASSERT_EQ(luaL_dostring(ZVLuaEnv::sEnv(), R"(
        local env = host.ZVFwk.Core.ZVLuaEnv
        env.RUN_LUA_PATH = env.RUN_LUA_PATH .. "moved/"
        env.DEV_LUA_PATH = "/dev/tree/"
    )"),
              LUA_OK)
        << lua_tostring(ZVLuaEnv::sEnv(), -1);
    EXPECT_EQ(ZVLuaEnv::DEV_LUA_PATH(), "/dev/tree/");
    ZVLuaEnv::Start();
    EXPECT_EQ(Eval("cfgs[2].root"), Path::GetFullPath(P) + "/lua/moved/");
}

TEST_F(ZVLuaEnvTest, SecondStartKeepsTheMachineAndHandsANewCfg) {
    ZVLuaEnv::Init();
    lua_State* first = ZVLuaEnv::sEnv();
    ZVLuaEnv::Start();
    ZVLuaEnv::Init();
    ZVLuaEnv::Start();
    EXPECT_EQ(ZVLuaEnv::sEnv(), first);
    EXPECT_EQ(Eval("runs"), "1");  // the entry module ran once
    EXPECT_EQ(Eval("#cfgs"), "2");
    EXPECT_EQ(Eval("cfgs[1] ~= cfgs[2]"), "true");
    // One loader: the searchers list did not grow.
    EXPECT_EQ(Eval("#package.searchers"), "5");
}

TEST_F(ZVLuaEnvTest, AfterSetSEnvANewMachineRunsTheEntryAgain) {
    ZVLuaEnv::Init();
    lua_State* first = ZVLuaEnv::sEnv();
    ZVLuaEnv::Start();
    luaL_dostring(first, "host.ZVFwk.Core.ZVLuaEnv.SetSEnv()");
    EXPECT_EQ(ZVLuaEnv::sEnv(), nullptr);
    ZVLuaEnv::Init();
    ASSERT_NE(ZVLuaEnv::sEnv(), first);
    ZVLuaEnv::Start();
    EXPECT_EQ(Eval("runs"), "1");  // a fresh machine: its own first run
    EXPECT_EQ(Eval("#package.searchers"), "5");
}

TEST_F(ZVLuaEnvTest, EventsReachTheBoundFrameworkOnly) {
    ZVLuaEnv::Init();
    LuaTable param = LuaTable::New(ZVLuaEnv::sEnv());
    param.Set("tag", "ctx");
    // Nothing bound yet: dropped without error.
    ZVLuaEnv::QelEvent("ui", "start", param);
    ZVLuaEnv::ResEvent("res", "destroy", "-12");
    ZVLuaEnv::LateUpdate(0.5f);
    ZVLuaEnv::Start();
    ZVLuaEnv::QelEvent("ui", "start", param);
    ZVLuaEnv::ResEvent("res", "destroy", "-12");
    EXPECT_EQ(Calls(),
              "init vorn " + ZVLuaEnv::RUN_LUA_PATH() + " 4, start, event ui start ctx, res res destroy -12");
}

TEST_F(ZVLuaEnvTest, MainBehaviourDrivesTheFrameworkEveryFrame) {
    MainObject();
    Engine::Get().RunFrames(3, 0.25f);
    EXPECT_EQ(Calls(),
              "init vorn " + ZVLuaEnv::RUN_LUA_PATH() + " 4, start, late 0.250, late 0.250, late 0.250");
    EXPECT_EQ(Application::sleepTimeout(), ScreenSleep::Never);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_TRUE(MainBehaviour::startSucceeded());
}

TEST_F(ZVLuaEnvTest, AFailingStartIsLoggedAndTheEngineGoesOn) {
    struct Case {
        const char* name;
        const char* entry;  // nullptr: no entry module at all
        const char* fragment;
    } cases[] = {
        {"missing entry", nullptr, "module 'fwk.zvfwk' not found"},
        {"entry raises", "error('broken entry')", "broken entry"},
        {"no _z__fwk", "return {}", "_z__fwk"},
        {"init raises", "_z__fwk = {} function _z__fwk:_z__init() error('bad init') end", "bad init"},
        {"no start", "_z__fwk = {} function _z__fwk:_z__init() end", "no such function _z__start"},
        // A strict global table raises on the missing global instead of giving nil.
        {"strict globals", "setmetatable(_G, {__index = function(_, k) error('undefined global ' .. k) end})",
         "undefined global _z__fwk"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        ZVLuaEnv::Reset();
        MainBehaviour::ResetStartState();
        logged.clear();
        VornTest::CaptureLog(logged);
        std::filesystem::remove_all(P + "/lua");
        if (c.entry) WriteLua(P + "/lua/fwk/zvfwk.lua", c.entry, true);
        MainObject();
        Engine::Get().RunFrames(2, 0.1f);
        EXPECT_FALSE(MainBehaviour::startSucceeded());
        bool found = false;
        for (auto& m : logged) found |= m.find(c.fragment) != std::string::npos;
        EXPECT_TRUE(found);
        EXPECT_NE(Application::sleepTimeout(), ScreenSleep::Never);
        EXPECT_NE(Application::targetFrameRate(), 60);
    }
}

TEST_F(ZVLuaEnvTest, LowMemoryReachesTheLuaCallbackWhileTheBehaviourLives) {
    SceneObject* go = MainObject();
    Engine::Get().Step(0.1f);
    lua_State* L = ZVLuaEnv::sEnv();
    ASSERT_EQ(luaL_dostring(L, R"(
        low = 0
        local main = host.VornEngine.SceneObject.Find("Main"):GetComponent("ZVFwk.Core.MainBehaviour")
        main.OnLowMemory_func = function() low = low + 1 end
    )"),
              LUA_OK)
        << lua_tostring(L, -1);
    Application::RaiseLowMemory();
    EXPECT_EQ(Eval("low"), "1");
    Object::Destroy(go);
    Engine::Get().Step(0.1f);
    Application::RaiseLowMemory();  // the behaviour is gone: nothing is called, nothing breaks
    EXPECT_EQ(Eval("low"), "1");
}

TEST_F(ZVLuaEnvTest, ALowMemoryCallbackThatRaisesIsLoggedAndTheOthersStillRun) {
    MainObject();
    SceneObject::Create("Other")->AddComponent<MainBehaviour>();
    Engine::Get().Step(0.1f);
    ASSERT_EQ(luaL_dostring(ZVLuaEnv::sEnv(), R"(
        low = 0
        local function main(name)
            return host.VornEngine.SceneObject.Find(name):GetComponent("ZVFwk.Core.MainBehaviour")
        end
        main("Main").OnLowMemory_func = function() error("low memory handler failed") end
        -- A callback that drops itself while it runs.
        main("Other").OnLowMemory_func = function()
            main("Other").OnLowMemory_func = nil
            low = low + 1
        end
    )"),
              LUA_OK)
        << lua_tostring(ZVLuaEnv::sEnv(), -1);
    Application::RaiseLowMemory();
    Application::RaiseLowMemory();
    EXPECT_EQ(Eval("low"), "1");
    bool found = false;
    for (auto& m : logged) found |= m.find("low memory handler failed") != std::string::npos;
    EXPECT_TRUE(found);
}

TEST_F(ZVLuaEnvTest, LaunchHandleLogWritesBothFiles) {
    setenv("TZ", "UTC", 1);
    tzset();
    // 2024-05-01 09:05:03 UTC in 100 ns ticks.
    VirtualUtcClock clock(638'501'511'030'000'000);
    SceneObject* go = MainObject();
    Engine::Get().Step(0.1f);
    auto* main = go->GetComponent<MainBehaviour>();
    luaL_dostring(ZVLuaEnv::sEnv(),
                  "host.VornEngine.SceneObject.Find('Main'):GetComponent('ZVFwk.Core.MainBehaviour'):"
                  "LaunchHandleLog()");
    std::string stamp =
        "2024-05-01_09\xEF\xBC\x9A"
        "05\xEF\xBC\x9A"
        "03";
    EXPECT_EQ(main->logName(), P + "/dev_log/log" + stamp + ".txt");
    EXPECT_EQ(main->errLogName(), P + "/dev_log/err_log" + stamp + ".txt");
    Log::Info("plain line");
    Log::Warning("warned line");
    Log::Error("error line");
    EXPECT_EQ(VornTest::ReadFile(main->logName()), "plain line\nwarned line\nerror line\n");
    EXPECT_EQ(VornTest::ReadFile(main->errLogName()), "warned line\nerror line\n");
}

TEST_F(ZVLuaEnvTest, EveryLaunchHandleLogSubscriptionWritesToTheLatestFiles) {
    setenv("TZ", "UTC", 1);
    tzset();
    VirtualUtcClock clock(638'501'511'030'000'000);
    SceneObject* go = MainObject();
    Engine::Get().Step(0.1f);
    auto* main = go->GetComponent<MainBehaviour>();
    main->LaunchHandleLog();
    std::string first = main->logName(), firstErr = main->errLogName();
    Log::Warning("one");
    clock.Advance(2);
    main->LaunchHandleLog();
    ASSERT_NE(main->logName(), first);
    Log::Warning("two");
    // Two subscriptions, both writing where the component now points.
    EXPECT_EQ(VornTest::ReadFile(first), "one\n");
    EXPECT_EQ(VornTest::ReadFile(firstErr), "one\n");
    EXPECT_EQ(VornTest::ReadFile(main->logName()), "two\ntwo\n");
    EXPECT_EQ(VornTest::ReadFile(main->errLogName()), "two\ntwo\n");
    // The files go on receiving lines after the component is gone.
    std::string latest = main->logName();
    Object::Destroy(go);
    Engine::Get().Step(0.1f);
    Log::Info("three");
    EXPECT_EQ(VornTest::ReadFile(latest), "two\ntwo\nthree\nthree\n");
}

}  // namespace
