// Event subscribers are isolated: one that throws, in C++ or as a Lua listener that raises, is
// logged and the subscribers after it still run.
#include "engine/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "tests/testkit/LogCapture.h"

namespace VornEngine {
namespace {

// Raises events whose subscribers fail, then checks which subscribers ran and what reached the
// log. The fixture resets the engine around each test and captures only Exception entries into
// `errors`, so a test can compare that list with the failures it caused. One test throws from C++
// lambdas on a bare Event; the other raises from a Lua function attached to a Button and clicks
// it.
class EventTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        VornTest::CaptureLog(errors, {LogType::Exception});
    }
    void TearDown() override { Engine::Reset(); }
    std::vector<std::string> errors;
};

TEST_F(EventTest, AThrowingSubscriberIsLoggedAndTheOthersStillRun) {
    Event<int> event;
    std::vector<std::string> calls;
    event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    event.Subscribe([](int) { throw std::runtime_error("b failed"); });
    // A thrown int carries no what() text, so this one must be logged as "unknown exception"
    // instead of by its message.
    event.Subscribe([](int) { throw 7; });
    event.Subscribe([&](int v) { calls.push_back("d" + std::to_string(v)); });
    EXPECT_NO_THROW(event.Raise(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "d1"}));
    EXPECT_EQ(errors, (std::vector<std::string>{"b failed", "unknown exception"}));
}

TEST_F(EventTest, ALuaListenerThatRaisesDoesNotStopTheButtonsOtherListeners) {
    Lua::LuaState lua;
    Lua::RegisterEngineBindings(lua);
    auto* button = SceneObject::Create("button")->AddComponent<Button>();
    Engine::Get().Step(0);
    Lua::Push(lua, button);
    lua_setglobal(lua, "button");
    lua.DoString(R"(
        clicks = {}
        button:AddListener(function() clicks[#clicks + 1] = "first" end)
        button:AddListener(function() error("listener failed") end)
        button:AddListener(function() clicks[#clicks + 1] = "third" end)
    )");
    EXPECT_TRUE(button->Click());
    lua.DoString(R"(assert(#clicks == 2 and clicks[1] == "first" and clicks[2] == "third"))");
    // One raise gives one entry. Its text is searched, not compared whole, because Lua's error()
    // puts the chunk name and line in front of the message.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("listener failed"), std::string::npos);
    button->onClick.Clear();  // the Lua listeners go before their state
}

}  // namespace
}  // namespace VornEngine
