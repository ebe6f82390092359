// The collider relays: trigger and collision contacts found by the fixed steps reach the Lua
// callbacks of ColliderCircle and ColliderCommon with their arguments; callbacks not set are
// skipped; a Lua error is logged and the next callback still runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/lua/EngineBindings.h"
#include "scene/SceneBindings.h"
#include "tests/testkit/LuaFixture.h"
#include "tests/testkit/LogCapture.h"

namespace {

// Builds each scene from a Lua chunk whose callbacks write words into the global table log through
// rec. Step then runs the engine once and returns and clears what was written, so an expected
// string gives the callbacks of a single step in their order. The bindings must be registered
// before the SetUp chunk, which reads host.VornEngine. Objects that a later chunk moves or
// destroys are kept in Lua globals, because the locals of a chunk end with it.
class ColliderRelaysTest : public VornTest::LuaFixture {
protected:
    void SetUp() override {
        VornEngine::Engine::Reset();
        VornEngine::Log::SetEcho(false);
        VornTest::CaptureLog(logs);
        VornEngine::Lua::RegisterEngineBindings(lua);
        RegisterSceneBindings(lua);
        lua.DoString(R"(
            E = host.VornEngine
            log = {}
            function rec(...) log[#log + 1] = table.concat({...}, ' ') end
            function at(name, x, y)
                local o = E.SceneObject.New(name)
                o.transform.localPosition = E.Vector3.New(x, y, 0)
                return o
            end
            function name(c) return c and c.sceneObject.name or 'nil' end
        )");
    }
    void TearDown() override { VornEngine::Engine::Reset(); }

    // One fixed step; what the callbacks recorded in it, joined by "; ".
    std::string Step() {
        VornEngine::Engine::Get().Step(0.02f);
        std::string r = Eval("return table.concat(log, '; ')");
        // rec looks up the global log at each call, so a fresh table is enough to start the next
        // step empty.
        lua.DoString("log = {}");
        return r;
    }

    std::vector<std::string> logs;
};

TEST_F(ColliderRelaysTest, TriggerEnterAndExitReachLua) {
    lua.DoString(R"(
        local gate = at('gate', 0, 0)
        gate:AddComponent('VornEngine.BoxCollider2D').isTrigger = true
        relay = gate:AddComponent('ColliderCircle')
        relay.on_trigger_enter = function(other) rec('enter', name(other)) end
        relay.on_trigger_exit = function(other) rec('exit', name(other)) end
        local runner = at('runner', -3, 0)
        runner:AddComponent('VornEngine.CircleCollider2D')
        runner:AddComponent('VornEngine.Rigidbody2D').velocity = E.Vector2.New(0, 0)
        runner.transform.localPosition = E.Vector3.New(-0.7, 0, 0)
        common = runner:AddComponent('ColliderCommon')
        common.on_trigger_enter = function(other) rec('common enter', name(other)) end
        runnerObject = runner
    )");
    // Each side is handed the other one's collider: the gate's relay names the runner, the
    // runner's names the gate.
    EXPECT_EQ(Step(), "enter runner; common enter gate");
    EXPECT_EQ(Step(), "");  // staying inside raises nothing for these relays
    lua.DoString("runnerObject.transform.localPosition = E.Vector3.New(-3, 0, 0)");
    EXPECT_EQ(Step(), "exit runner");  // ColliderCommon's exit is not set: skipped
    lua.DoString(
        "relay.on_trigger_enter = nil runnerObject.transform.localPosition = E.Vector3.New(0, 0, 0)");
    EXPECT_EQ(Step(), "common enter gate");
    // The exit comes one step later, so the result of the next Step is dropped. By then the
    // runner's own relay is gone and the gate's callback gets nil, which name() turns into 'nil'.
    lua.DoString("E.Object.Destroy(runnerObject)");
    Step();  // the runner goes at the end of this frame
    EXPECT_EQ(Step(), "exit nil");
}

TEST_F(ColliderRelaysTest, CollisionEntersStaysOverThreeStepsAndExitsWithItsRecord) {
    lua.DoString(R"(
        local wall = at('wall', 0, 0)
        wall:AddComponent('VornEngine.BoxCollider2D')
        common = wall:AddComponent('ColliderCommon')
        common.triggerType = 'door'
        common.triggerParam = '7'
        local function seen(what)
            return function(c)
                rec(what, name(c.collider), name(c.otherCollider), c.contactCount, tostring(c.relativeVelocity),
                    tostring(c.rigidbody ~= nil))
            end
        end
        common.on_collision_enter = seen('enter')
        common.on_collision_stay = seen('stay')
        common.on_collision_exit = seen('exit')
        ball = at('ball', -0.9, 0)
        ball:AddComponent('VornEngine.CircleCollider2D')
        body = ball:AddComponent('VornEngine.Rigidbody2D')
    )");
    // The callbacks sit on the wall, so c.collider is the ball that came and c.otherCollider the
    // wall itself.
    EXPECT_EQ(Step(), "enter ball wall 1 (0, 0) true");
    lua.DoString("body.velocity = E.Vector2.New(0, 1)");
    // The enter took step 1, so i + 2 labels these steps 2, 3 and 4.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Step(), "stay ball wall 1 (0, 1) true") << "step " << i + 2;
    lua.DoString(
        "body.velocity = E.Vector2.New(0, 0) ball.transform.localPosition = E.Vector3.New(-5, 0, 0)");
    // The exit still carries both colliders and one contact although the ball is now far away; the
    // zero velocity set just before shows in the record.
    EXPECT_EQ(Step(), "exit ball wall 1 (0, 0) true");
    EXPECT_EQ(Step(), "");
    EXPECT_EQ(Eval("return common.triggerType .. common.triggerParam"), "door7");
}

TEST_F(ColliderRelaysTest, ALuaErrorIsLoggedAndTheOtherSideStillHearsIt) {
    lua.DoString(R"(
        local a = at('a', 0, 0)
        a:AddComponent('VornEngine.CircleCollider2D')
        a:AddComponent('VornEngine.Rigidbody2D')
        a:AddComponent('ColliderCommon').on_collision_enter = function() error('relay broke') end
        local b = at('b', 0.5, 0)
        b:AddComponent('VornEngine.CircleCollider2D')
        b:AddComponent('ColliderCommon').on_collision_enter = function(c) rec('b hears', name(c.collider)) end
    )");
    // The callback on a raises its error in this same step, so the entry from b shows that the
    // error did not end the delivery.
    EXPECT_EQ(Step(), "b hears a");
    bool logged = false;
    // Searched as a substring because Lua's error() puts the chunk position in front of the
    // message.
    for (auto& m : logs) logged |= m.find("relay broke") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
