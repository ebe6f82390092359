// The Lua-bound behaviours driven from Lua in the shared machine, with a recording framework:
// Lua.AddComponent, the "ui" and "res" events, onUpdate, LoadString and the binding records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "host/DestroyEvent.h"
#include "host/GameObjectSeek.h"
#include "host/HostBindings.h"
#include "host/LoadLuaString.h"
#include "host/LuaUIBehaveour.h"
#include "host/LuaUIUpdateBehaveour.h"
#include "host/UILink.h"
#include "host/ZVLuaEnv.h"
#include "tests/testkit/LogCapture.h"

using namespace VornEngine;
using namespace ZVFwk::Core;

namespace {

// A framework that records every event it receives; fail_event makes it raise instead.
constexpr const char* kFramework = R"(
    events = {}
    function record(text) events[#events + 1] = text end
    package.preload['fwk.zvfwk'] = function()
        _z__fwk = {
            _z__init = function(self, name, cfg) end,
            _z__start = function(self) end,
            _z__late_update = function(self, dt) end,
            _z__event = function(self, mod, en, param)
                if fail_event then error('framework failed') end
                record(mod .. '/' .. en .. '/' .. tostring(param and param.name))
            end,
            _z__res_event = function(self, mod, en, id) record(mod .. '/' .. en .. '/' .. id) end,
        }
    end
    Lua = host.ZVFwk.Core.Lua
    New = host.VornEngine.SceneObject.New
    Destroy = host.VornEngine.Object.Destroy
)";

class LuaBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        ZVLuaEnv::Reset();
        VornEngine::Lua::LuaBinders::Add(&RegisterHostBindings);
        VornTest::CaptureLog(errors, {LogType::Exception});
        ZVLuaEnv::Init();
        Run(kFramework);
    }
    void TearDown() override {
        Engine::Reset();
        ZVLuaEnv::Reset();
    }
    void StartFramework() { ZVLuaEnv::Start(); }
    // Runs the body of a Lua function in the shared machine; its first result as text.
    std::string Run(const std::string& body) {
        lua_State* L = ZVLuaEnv::sEnv();
        std::string code = "return tostring(((function() " + body + " end)()))";
        if (luaL_loadbuffer(L, code.data(), code.size(), "test") != LUA_OK) {
            std::string message = lua_tostring(L, -1);
            lua_pop(L, 1);
            throw std::runtime_error(message);
        }
        VornEngine::Lua::ProtectedCall(L, 0, 1);
        std::string r = lua_tostring(L, -1);
        lua_pop(L, 1);
        return r;
    }
    // The events recorded since the last call, joined by ",".
    std::string Events() { return Run("local text = table.concat(events, ',') events = {} return text"); }
    std::string ErrorOf(const std::string& body) {
        return Run("local ok, e = pcall(function() " + body + " end) return ok and 'no error' or e");
    }
    void Frame(float dt = 0.1f) { Engine::Get().Step(dt); }
    std::vector<std::string> errors;
};

TEST_F(LuaBehaviourTest, AddComponentTakesTheThreeFullClassNamesOnly) {
    struct Case {
        const char* name;
        const char* result;  // the start of tostring(result)
    } cases[] = {
        {"ZVFwk.Core.LuaUIBehaveour", "ZVFwk.Core.LuaUIBehaveour: "},
        {"ZVFwk.Core.DestroyEvent", "ZVFwk.Core.DestroyEvent: "},
        {"ZVFwk.Core.LuaUIUpdateBehaveour", "ZVFwk.Core.LuaUIUpdateBehaveour: "},
        {"DestroyEvent", "nil"},
        {"zvfwk.core.destroyevent", "nil"},
        {"ZVFwk.Core.LoadLuaString", "nil"},
        {"ZVFwk.Core.DestroyEvent ", "nil"},
        {"", "nil"},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::string object = "o" + std::to_string(++n);
        std::string result =
            Run("return Lua.AddComponent(New('" + object + "'), '" + std::string(c.name) + "')");
        EXPECT_EQ(result.substr(0, std::string(c.result).size()), c.result) << c.name;
        size_t expected = std::string(c.result) == "nil" ? 0 : 1;
        EXPECT_EQ(SceneObject::Find(object)->components().size(), expected) << c.name;
    }
    EXPECT_NE(ErrorOf("Lua.AddComponent(nil, 'ZVFwk.Core.DestroyEvent')").find("no scene object"),
              std::string::npos);
}

TEST_F(LuaBehaviourTest, AddComponentTwiceReturnsTheOneComponent) {
    for (const char* name :
         {"ZVFwk.Core.LuaUIBehaveour", "ZVFwk.Core.DestroyEvent", "ZVFwk.Core.LuaUIUpdateBehaveour"}) {
        EXPECT_EQ(Run("g = New('twice') local a = Lua.AddComponent(g, '" + std::string(name) +
                      "') local b = Lua.AddComponent(g, '" + name + "') return rawequal(a, b)"),
                  "true")
            << name;
        auto* g = SceneObject::Find("twice");
        EXPECT_EQ(g->components().size(), 1u) << name;
        Object::DestroyAtOnce(g);
    }
}

TEST_F(LuaBehaviourTest, LuaUIBehaveourReportsStartAndDestroyWithItsContext) {
    StartFramework();
    struct Case {
        const char* setup;
        const char* atStart;
    } cases[] = {
        {"c.startCb = function() record('startCb') end", "ui/start/view,startCb"},
        {"", "ui/start/view"},  // no startCb: only the event
    };
    for (const auto& c : cases) {
        Run(std::string("g = New('view') c = Lua.AddComponent(g, 'ZVFwk.Core.LuaUIBehaveour') "
                        "c.luaUIName = 'main' c.luaCtx = {name = 'view'} ") +
            c.setup);
        EXPECT_EQ(Events(), "");  // sent when the engine starts it, not when it is added
        Frame();
        EXPECT_EQ(Events(), c.atStart) << c.setup;
        Frame();
        EXPECT_EQ(Events(), "");
        Run("Destroy(g)");
        Frame();
        EXPECT_EQ(Events(), "ui/destroy/view") << c.setup;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(LuaBehaviourTest, FailuresInsideEventsAreLoggedAndLaterEventsStillCome) {
    StartFramework();
    struct Case {
        const char* setup;
        const char* atStart;
        const char* logged;
    } cases[] = {
        {"c.startCb = function() record('startCb') error('start failed') end", "ui/start/view,startCb",
         "start failed"},
        {"c.startCb = function() record('startCb') end fail_event = true", "", "framework failed"},
    };
    for (const auto& c : cases) {
        errors.clear();
        Run(std::string("g = New('view') c = Lua.AddComponent(g, 'ZVFwk.Core.LuaUIBehaveour') "
                        "c.luaCtx = {name = 'view'} ") +
            c.setup);
        Frame();
        EXPECT_EQ(Events(), c.atStart) << c.setup;
        ASSERT_EQ(errors.size(), 1u) << c.setup;
        EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
        Run("fail_event = false Destroy(g)");
        Frame();
        EXPECT_EQ(Events(), "ui/destroy/view") << c.setup;
    }
}

TEST_F(LuaBehaviourTest, EventsWithoutABoundFrameworkAreDropped) {
    Run("g = New('view') c = Lua.AddComponent(g, 'ZVFwk.Core.LuaUIBehaveour') c.luaCtx = {name = 'view'} "
        "Lua.AddComponent(g, 'ZVFwk.Core.DestroyEvent')");
    Frame();
    Run("Destroy(g)");
    Frame();
    EXPECT_EQ(Events(), "");
    EXPECT_TRUE(errors.empty());
}

TEST_F(LuaBehaviourTest, OnUpdateRaisesSubscribedHandlersInOrder) {
    Run(R"(
        g = New('updater') u = Lua.AddComponent(g, 'ZVFwk.Core.LuaUIUpdateBehaveour')
        f1 = function(dt) record('f1:' .. dt) end
        f2 = function(dt) record('f2:' .. dt) end
        once = function(dt) record('once') u:onUpdate('-', once) end)");
    struct Step {
        const char* action;
        float dt;
        const char* events;
    } steps[] = {
        {"", 0.25f, ""},  // no handlers: nothing
        {"u:onUpdate('+', f1) u:onUpdate('+', f2)", 0.25f, "f1:0.25,f2:0.25"},
        {"u:onUpdate('-', f1)", 0.5f, "f2:0.5"},
        {"u:onUpdate('-', f2)", 0.5f, ""},  // quiet again after the last one goes
        {"u:onUpdate('+', f1) u:onUpdate('+', f1)", 0.25f, "f1:0.25,f1:0.25"},
        {"u:onUpdate('-', f1)", 0.25f, "f1:0.25"},
        {"u:onUpdate('-', f2)", 0.25f, "f1:0.25"},  // not subscribed: nothing changes
        // a handler that leaves while raised: the frame's list stays as it began
        {"u:onUpdate('-', f1) u:onUpdate('+', once) u:onUpdate('+', f2)", 0.25f, "once,f2:0.25"},
        {"", 0.25f, "f2:0.25"},
    };
    for (const auto& s : steps) {
        Run(s.action);
        Frame(s.dt);
        EXPECT_EQ(Events(), s.events) << s.action;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(LuaBehaviourTest, OnUpdateHandlerErrorsAreLoggedEveryFrame) {
    Run(R"(
        g = New('updater') u = Lua.AddComponent(g, 'ZVFwk.Core.LuaUIUpdateBehaveour')
        u:onUpdate('+', function(dt) record('ok') end)
        u:onUpdate('+', function(dt) error('handler failed') end))");
    for (int frame = 0; frame < 2; ++frame) {
        Frame();
        EXPECT_EQ(Events(), "ok");
    }
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("handler failed"), std::string::npos);
    EXPECT_NE(ErrorOf("u:onUpdate('+=', print)").find("\"+\" or \"-\" expected"), std::string::npos);
}

TEST_F(LuaBehaviourTest, DestroyEventsInTheOrderTheEngineDestroys) {
    StartFramework();
    struct Case {
        const char* add;
        const char* expected;  // {id} is the scene object's instance identifier
        bool byScene;
    } cases[] = {
        {"Lua.AddComponent(g, 'ZVFwk.Core.DestroyEvent')", "res/destroy/{id}", false},
        {"Lua.AddComponent(g, 'ZVFwk.Core.LuaUIBehaveour').luaCtx = {name = 'v'} "
         "Lua.AddComponent(g, 'ZVFwk.Core.DestroyEvent')",
         "ui/destroy/v,res/destroy/{id}", false},
        {"Lua.AddComponent(g, 'ZVFwk.Core.DestroyEvent') "
         "Lua.AddComponent(g, 'ZVFwk.Core.LuaUIBehaveour').luaCtx = {name = 'v'}",
         "res/destroy/{id},ui/destroy/v", false},
        {"Lua.AddComponent(g, 'ZVFwk.Core.DestroyEvent')", "res/destroy/{id}", true},  // scene unload
    };
    SceneManager::RegisterScene("next", [] {});
    for (const auto& c : cases) {
        std::string id = Run(std::string("g = New('tracked') ") + c.add + " return g:instanceId()");
        Frame();
        Events();
        if (c.byScene)
            SceneManager::LoadScene("next");
        else
            Run("Destroy(g)");
        Frame();
        std::string expected = c.expected;
        expected.replace(expected.find("{id}"), 4, id);
        EXPECT_EQ(Events(), expected) << c.add;
    }
}

TEST_F(LuaBehaviourTest, LoadStringCompilesInTheSharedMachine) {
    auto* g = SceneObject::Create("loader");
    VornEngine::Lua::PushObject(ZVLuaEnv::sEnv(), g->AddComponent<LoadLuaString>());
    lua_setglobal(ZVLuaEnv::sEnv(), "ls");
    struct Case {
        const char* body;
        const char* expected;
    } cases[] = {
        {"return ls:LoadString('return 1 + 2')()", "3"},
        {"x_global = 5 return ls:LoadString('return x_global')()", "5"},  // global environment
        {"ls:LoadString('y_global = 7')() return y_global", "7"},
        {"return select(2, pcall(ls.LoadString, ls, 'return +'))", "[string \"chunk\"]:1:"},
        {"return select(2, pcall(ls.LoadString, ls, string.dump(function() end)))", "binary chunk"},
    };
    for (const auto& c : cases) EXPECT_NE(Run(c.body).find(c.expected), std::string::npos) << c.body;
}

TEST_F(LuaBehaviourTest, ScriptsWalkTheBindingRecords) {
    auto* view = SceneObject::Create("view");
    auto* button = SceneObject::Create("button", view);
    auto* label = SceneObject::Create("label", view);
    auto* buttonUi = button->AddComponent<LuaUIBehaveour>();
    auto* seek = view->AddComponent<GameObjectSeek>();
    seek->gameObjectBinds = {{button, "btn", "ZVFwk.Core.LuaUIBehaveour"}, {label, "lbl", "Text"}};
    auto* link = view->AddComponent<UILink>();
    auto bind = std::make_shared<BindUI>();
    bind->name = "btn";
    bind->compentName = buttonUi;
    bind->desc = "the OK button";
    bind->gameObject = button;
    bind->coms = {{buttonUi, "ui"}};
    bind->showComponents = true;
    link->uiList = {bind};
    link->objList = {bind};
    lua_State* L = ZVLuaEnv::sEnv();
    VornEngine::Lua::PushObject(L, seek);
    lua_setglobal(L, "seek");
    VornEngine::Lua::PushObject(L, link);
    lua_setglobal(L, "link");

    EXPECT_EQ(Run(R"(
        local out = {}
        for i, b in ipairs(seek.gameObjectBinds) do
            out[#out + 1] = b.gameObject.name .. ':' .. b.name .. ':' .. b.compentName
        end
        return table.concat(out, ' '))"),
              "button:btn:ZVFwk.Core.LuaUIBehaveour label:lbl:Text");
    // The records are values: a changed copy leaves the authored record alone.
    Run("seek.gameObjectBinds[1].name = 'changed'");
    EXPECT_EQ(seek->gameObjectBinds[0].name, "btn");

    EXPECT_EQ(Run(R"(
        local b = link.uiList[1]
        local coms = {}
        for com, text in pairs(b.coms) do coms[#coms + 1] = tostring(com == b.compentName) .. '=' .. text end
        return table.concat({b.name, b.desc, b.gameObject.name, tostring(b.showComponents),
            tostring(#link.selectableList), tostring(rawequal(link.objList[1], b)), table.concat(coms)}, '|'))"),
              "btn|the OK button|button|true|0|true|true=ui");

    Object::DestroyAtOnce(label);  // a destroyed object reads as nil, never as a dangling one
    EXPECT_EQ(Run("return tostring(seek.gameObjectBinds[2].gameObject)"), "nil");
}

}  // namespace
