// Scripts that use the engine's value types and components the way a game does, on the whole
// surface and under game time.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/lua/LuaBinding.h"
#include "tests/testkit/LuaFixture.h"
#include "tests/testkit/WholeSurface.h"

namespace {

class GameScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        VornEngine::Engine::Reset();
        VornEngine::Log::SetEcho(false);
        VornTest::BindWholeSurface(lua);
    }
    void TearDown() override { VornEngine::Engine::Reset(); }
    std::string Eval(const std::string& body) { return VornTest::LuaEval(lua, body); }

    VornEngine::Lua::LuaState lua;
};

TEST_F(GameScriptsTest, ATransformMovesByAVelocityEachFrame) {
    lua.DoString(R"(
        local V3 = host.VornEngine.Vector3
        local ship = host.VornEngine.SceneObject.New('ship')
        ship.transform.position = V3.New(1, 0, 0)
        local velocity = V3.New(2, -1, 0.5)
        frames = 0
        ship:AddComponent('ZVFwk.Core.LuaUIUpdateBehaveour'):onUpdate('+', function(dt)
            ship.transform.position = ship.transform.position + velocity * dt
            frames = frames + 1
        end)
        function where() local p = ship.transform.position return string.format('%.3f %.3f %.3f', p.x, p.y, p.z) end
    )");
    VornEngine::Engine::Get().RunFrames(8, 0.25f);
    EXPECT_EQ(Eval("return frames"), "8");
    EXPECT_EQ(Eval("return where()"), "5.000 -2.000 1.000");
}

}  // namespace
