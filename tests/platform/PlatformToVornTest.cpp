// The native message receiver: routes by "send_type", the text passed on unchanged, the log
// line for text that is not JSON, the errors that end a message, and the checksum.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "launcher/Language_config.h"
#include "launcher/LauncherUI.h"
#include "platform/PlatformBindings.h"
#include "platform/PlatformToVorn.h"
#include "tests/testkit/LogCapture.h"

using namespace VornEngine;
using Qel::SDK::PlatformToVorn;

namespace {

// Being both a component and a message target, it can sit beside the receiver and stand in for the
// launcher view, keeping each text it is handed.
struct FakeView : Component, Qel::SDK::LauncherMessageTarget {
    std::vector<std::string> got;
    void on_platform_msg(const std::string& json_str) override { got.push_back(json_str); }
};

// Puts the receiver and the fake view on one object, since the receiver delivers launcher_ui
// messages to a target on its own object. Each possible destination has its own list, so a test
// can tell where a message went and that it went nowhere else.
class PlatformToVornTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        VornTest::CaptureLog(logs);
        SceneObject* o = SceneObject::Create("platform_msg");
        receiver = o->AddComponent<PlatformToVorn>();
        view = o->AddComponent<FakeView>();
        // The callbacks capture the fixture, so they may only be called while it exists; TearDown
        // resets the engine before the lists are destroyed.
        receiver->local_func = [this](std::string s) { local.push_back(s); };
        receiver->func = [this](std::string s) { plain.push_back(s); };
    }
    void TearDown() override { Engine::Reset(); }

    PlatformToVorn* receiver = nullptr;
    FakeView* view = nullptr;
    std::vector<std::string> local, plain, logs;
};

// The second case has odd spacing on purpose: it must arrive byte for byte, so the receiver may
// not pass on a re-serialised form.
TEST_F(PlatformToVornTest, RoutesBySendTypeWithTheTextAsItArrived) {
    struct Case {
        const char* text;
        bool toLocal, toView;
    } cases[] = {
        {R"({"send_type":"init_launcher","x":1})", true, false},
        {R"(  {"x" : [1, 2], "send_type" : "init_launcher"}  )", true, false},
        {R"({"send_type":"launcher_ui","ui_type":"permissionTip","ok_json":"a"})", false, true},
        {R"({"send_type":"Init_Launcher"})", false, false},  // the comparison is exact
        {R"({"send_type":"LAUNCHER_UI"})", false, false},
        {R"({"send_type":"init_launcher "})", false, false},
        {R"({"send_type":""})", false, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared so that each case is judged alone. The plain list and the log are left to
        // accumulate, since they must stay empty through all cases.
        local.clear();
        view->got.clear();
        receiver->local_platform_msg(c.text);
        EXPECT_EQ(local, c.toLocal ? std::vector<std::string>{c.text} : std::vector<std::string>{});
        EXPECT_EQ(view->got, c.toView ? std::vector<std::string>{c.text} : std::vector<std::string>{});
        EXPECT_TRUE(plain.empty());
    }
    // An unknown or empty send_type is dropped without a log line, unlike text that is not JSON.
    EXPECT_TRUE(logs.empty());
}

// Calling an empty std::function throws, so the receiver has to test each callback before using
// it.
TEST_F(PlatformToVornTest, UnsetCallbacksAreSkippedQuietly) {
    receiver->local_func = nullptr;
    receiver->func = nullptr;
    receiver->local_platform_msg(R"({"send_type":"init_launcher"})");
    receiver->platform_msg("anything");
    EXPECT_TRUE(logs.empty());
}

// Even empty text and a launcher_ui message go to func as they are; this entry neither parses nor
// routes.
TEST_F(PlatformToVornTest, PlatformMessagesAreNotLookedAt) {
    for (const char* text : {"", "not json", R"({"send_type":"launcher_ui"})"}) receiver->platform_msg(text);
    EXPECT_EQ(plain, (std::vector<std::string>{"", "not json", R"({"send_type":"launcher_ui"})"}));
    EXPECT_TRUE(local.empty());
    EXPECT_TRUE(view->got.empty());
}

// The third text starts with a routable object, but the trailing word makes the whole invalid, so
// nothing is delivered. Empty text logs the bare prefix. None of these may throw.
TEST_F(PlatformToVornTest, TextThatIsNotJsonIsLoggedAndDropped) {
    for (const char* text : {"{send_type:init_launcher}", "", R"({"send_type":"init_launcher"} trailing)"}) {
        logs.clear();
        receiver->local_platform_msg(text);
        EXPECT_EQ(logs, (std::vector<std::string>{std::string("jison有问题！！！") + text}));
    }
    EXPECT_TRUE(local.empty());
    EXPECT_TRUE(view->got.empty());
}

// All of these are valid JSON, but not an object with a string send_type. They throw instead of
// being logged, and the engine's message delivery is what turns the error into a log line.
TEST_F(PlatformToVornTest, MessagesThatCannotBeRoutedEndWithAnError) {
    for (const char* text :
         {"[1]", "\"init_launcher\"", "{}", R"({"send_type":5})", R"({"send_type":null})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(receiver->local_platform_msg(text), std::runtime_error);
    }
    // With the view gone, a well-formed launcher_ui message has no target and must throw too. This
    // comes last because it takes the view away from the fixture.
    Object::DestroyAtOnce(view);
    EXPECT_THROW(receiver->local_platform_msg(R"({"send_type":"launcher_ui"})"), std::runtime_error);
    EXPECT_TRUE(local.empty());
}

// Uses a second object with its own receiver, so the fixture's fake view plays no part.
TEST_F(PlatformToVornTest, ALauncherUiMessageReachesTheRealViewOnTheSameObject) {
    SceneObject* o = SceneObject::Create("launcher");
    auto* receiverWithView = o->AddComponent<PlatformToVorn>();
    LauncherUI* ui = LauncherUI::CreateLayout(o);
    // Gives the newly created components a frame before the message arrives.
    Engine::Get().Step(0.01f);
    receiverWithView->local_platform_msg(
        R"({"send_type":"launcher_ui","ui_type":"permissionAgainTip","ok_json":"a","cancel_json":"b"})");
    EXPECT_TRUE(ui->dialogObj->activeSelf());
    EXPECT_EQ(ui->dialogContentText->text, Language_config::permissionAgainTextTip);
}

// "abc" gives the same digest however it is split over the three arguments, so no separator is
// added and the boundaries leave no trace. The last case joins to 56 bytes, which with SHA-1's
// padding no longer fits one 64-byte block.
TEST_F(PlatformToVornTest, CheckSumIsTheSha1OfTheThreeTextsJoined) {
    struct Case {
        const char *a, *b, *c, *hex;
    } cases[] = {
        {"", "", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "", "", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"a", "b", "c", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"", "", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighij", "hijkijkljklmklmnlmnomnopnopq", "",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    };
    for (auto& c : cases) EXPECT_EQ(receiver->getCheckSum(c.a, c.b, c.c), c.hex);
}

TEST_F(PlatformToVornTest, TheScriptsSetTheCallbacksAndAskForTheCheckSum) {
    Lua::LuaState lua;
    Lua::BindEngine(lua);
    Qel::SDK::BindPlatformToVorn(lua);
    Lua::Push(lua, receiver);
    lua_setglobal(lua, "receiver");
    // Assigning the Lua functions replaces the fixture's recording callbacks. The results stay in
    // globals for the chunks below, where a failed assert leaves DoString as an exception and
    // fails the test.
    lua.DoString(R"(
        seen = {}
        receiver.func = function(s) seen[#seen + 1] = "func:" .. s end
        receiver.local_func = function(s) seen[#seen + 1] = "local:" .. s end
        receiver:platform_msg("hello")
        receiver:local_platform_msg('{"send_type":"init_launcher"}')
        sum = receiver:getCheckSum("", "", "")
    )");
    lua.DoString(R"(assert(seen[1] == "func:hello", seen[1]))");
    lua.DoString(R"(assert(seen[2] == 'local:{"send_type":"init_launcher"}', seen[2]))");
    lua.DoString(R"(assert(sum == "da39a3ee5e6b4b0d3255bfef95601890afd80709", sum))");
    // The state is local to this test, while the receiver lives on until TearDown.
    receiver->func = nullptr;  // drop the Lua references before the state closes
    receiver->local_func = nullptr;
}

}  // namespace
