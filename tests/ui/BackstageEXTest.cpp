// The application relays seen from Lua: frame time, pause and resume with callbacks set, unset,
// raising an error, on a disabled and on a destroyed component.
#include "engine/Application.h"
#include "tests/ui/UiLuaFixture.h"
#include "ui/BackstageEX.h"

using namespace VornEngine;

namespace {

class BackstageEXTest : public UiLuaFixture {
protected:
    // The component becomes the Lua global b before the setup script runs, because the script
    // assigns its callbacks through that name.
    BackstageEX* Relay(const char* setup) {
        auto* b = SceneObject::Create("backstage", canvas)->AddComponent<BackstageEX>();
        Global("b", b);
        lua.DoString(setup);
        return b;
    }
    // A pause, a frame of 0.25 s and a resume.
    void Cycle() {
        Application::RaisePause(true);
        Step(0.25f);
        Application::RaisePause(false);
    }
};

TEST_F(BackstageEXTest, RelaysPauseFramesAndResume) {
    const char* all = R"(
        b.on_pause = function() rec('pause') end
        b.on_end_pause = function() rec('resume') end
        b.updata = function(dt) rec('tick' .. dt) end)";
    struct Case {
        const char* fault;
        const char* setup;
        // Runs after the callbacks are set and a first frame has passed; null leaves the relay as
        // it is.
        void (*change)(BackstageEX*);
        const char* recorded;
        int errors;
    } cases[] = {
        {"a relay missing or out of order", all, nullptr, "pause tick0.25 resume", 0},
        {"an unset callback called or failed", "b.updata = function(dt) rec('tick') end", nullptr, "tick", 0},
        {"no callbacks is not silent", "", nullptr, "", 0},
        {"an error stopped the next relay",
         "b.on_pause = function() error('boom') end  b.on_end_pause = function() rec('resume') end", nullptr,
         "resume", 1},
        {"a disabled relay still heard the pause", all, [](BackstageEX* b) { b->SetEnabled(false); }, "", 0},
        {"a destroyed relay still heard the pause", all, [](BackstageEX* b) { Object::DestroyAtOnce(b); }, "",
         0},
    };
    // The frame before the change gives the component time to start, and its tick is thrown away
    // by the first call of Recorded. What remains is one cycle: pause, one tick with the frame's
    // 0.25 s, resume. A disabled or destroyed relay must miss all three, the tick included.
    for (auto& c : cases) {
        SetUp();
        logs.clear();
        BackstageEX* b = Relay(c.setup);
        Step(0.25f);
        Recorded();
        if (c.change) c.change(b);
        Cycle();
        EXPECT_EQ(Recorded(), c.recorded) << c.fault;
        EXPECT_EQ(CountLogged("boom"), c.errors) << c.fault;
    }
}

// Turning the relay off and on again must leave it listening exactly once. A listener kept from
// before the switch would record "pause pause", and one not restored would record nothing.
TEST_F(BackstageEXTest, AReEnabledRelayHearsThePauseOnce) {
    BackstageEX* b = Relay("b.on_pause = function() rec('pause') end");
    b->SetEnabled(false);
    b->SetEnabled(true);
    Application::RaisePause(true);
    EXPECT_EQ(Recorded(), "pause");
}

}  // namespace
