// The particle colour setter as a script drives it: particles emitted after SetParticColor take
// the new colour, those alive keep theirs, and without a system it does nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/SceneObject.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "scene/ParticleController.h"
#include "scene/SceneBindings.h"
#include "tests/testkit/LuaFixture.h"

namespace {

using namespace VornEngine;

// Drives the setter from Lua on an object with a particle system, and from C++ on a clone of it.
// Step advances by quarter-second frames at a rate of 4 a second, so one frame emits one particle
// and the string from colours() grows by one letter a frame. The lifetime of 10 s outlasts the
// test, so no particle drops out of that string. SetUp leaves fx, ps and ctrl as Lua globals for
// the tests to use.
class ParticleControllerTest : public VornTest::LuaFixture {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        Lua::RegisterEngineBindings(lua);
        RegisterSceneBindings(lua);
        lua.DoString(R"(
            V = host.VornEngine
            fx = V.SceneObject.New('fx')
            ps = fx:AddComponent('VornEngine.ParticleSystem')
            ps.main.startColor = V.Color.New(1, 0, 0, 1)
            ps.main.startLifetime = 10
            ps.emission.rateOverTime = 4
            ctrl = fx:AddComponent('ParticleController')
            ctrl._particleSystem = ps
            -- the colours of the living particles, oldest first, as r/g/b letters
            function colours()
                local out = {}
                for _, p in ipairs(ps:GetParticles()) do
                    local c = p.startColor
                    out[#out + 1] = (c.r == 1 and 'r' or '') .. (c.g == 1 and 'g' or '') .. (c.b == 1 and 'b' or '')
                end
                return table.concat(out)
            end
        )");
    }
    void TearDown() override { Engine::Reset(); }
    void Step(int frames) { Engine::Get().RunFrames(frames, 0.25f); }
};

TEST_F(ParticleControllerTest, NewParticlesTakeTheColourSet) {
    Step(2);
    EXPECT_EQ(Eval("return colours()"), "rr");
    lua.DoString("ctrl:SetParticColor(0, 0, 1, 0.5)");
    // Lua prints a float with a whole value as 1.0, which also shows that the alpha of 0.5
    // arrived.
    EXPECT_EQ(Eval("local c = ps.main.startColor return c.b .. ' ' .. c.a"), "1.0 0.5");
    // Two more frames add two blue letters behind the two red ones, whose startColor was fixed
    // when they were emitted.
    Step(2);
    EXPECT_EQ(Eval("return colours()"), "rrbb");
}

TEST_F(ParticleControllerTest, WithoutASystemNothingHappens) {
    lua.DoString("other = V.SceneObject.New('other'):AddComponent('ParticleController')");
    EXPECT_EQ(Run("other:SetParticColor(0, 1, 0, 1) return other._particleSystem"), "nil");
    // The frame that follows lets the destruction take effect; after it the controller's reference
    // reads nil, the same as one never set.
    lua.DoString("V.Object.Destroy(ps)");
    Step(1);
    EXPECT_EQ(Run("ctrl:SetParticColor(0, 1, 0, 1) return ctrl._particleSystem"), "nil");
}

TEST_F(ParticleControllerTest, ACloneRecoloursItsOwnSystem) {
    auto* fx = SceneObject::Find("fx");
    SceneObject* copy = SceneObject::Clone(fx, nullptr);
    auto* copied = copy->GetComponent<ParticleController>();
    ASSERT_NE(copied, nullptr);
    // The cloned reference must lead to the system on the copy. If it still led to the original,
    // the green set below would turn up on fx.
    EXPECT_EQ(copied->_particleSystem.get(), copy->GetComponent<ParticleSystem>());
    copied->SetParticColor(0, 1, 0, 1);
    EXPECT_EQ(fx->GetComponent<ParticleSystem>()->main.startColor, (Color{1, 0, 0, 1}));
}

}  // namespace
