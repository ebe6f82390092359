// The native message receiver reached as the native side reaches it: by its object's name and
// the method names platform_msg and local_platform_msg, through the engine's message delivery,
// which logs the errors that end a message.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/NativeMessages.h"
#include "engine/SceneObject.h"
#include "platform/PlatformToVorn.h"
#include "tests/testkit/LogCapture.h"

using namespace VornEngine;

namespace {

TEST(PlatformToVornMessagesTest, BothEntriesAreReceiversByName) {
    Engine::Reset();
    Log::SetEcho(false);
    std::vector<std::string> logged, local, plain;
    VornTest::CaptureLog(logged, {LogType::Error, LogType::Exception, LogType::Log});
    auto* receiver = SceneObject::Create("sdk")->AddComponent<Qel::SDK::PlatformToVorn>();
    receiver->local_func = [&](std::string s) { local.push_back(s); };
    receiver->func = [&](std::string s) { plain.push_back(s); };

    NativeMessages::Send("sdk", "platform_msg", "{ raw ");
    NativeMessages::Send("sdk", "local_platform_msg", R"({"send_type":"init_launcher"})");
    NativeMessages::Send("sdk", "local_platform_msg", "[1]");  // ends with an error, logged
    NativeMessages::Send("sdk", "platform_msg", "after");
    Engine::Get().Step(0.1f);
    EXPECT_EQ(plain, (std::vector<std::string>{"{ raw ", "after"}));
    EXPECT_EQ(local, (std::vector<std::string>{R"({"send_type":"init_launcher"})"}));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("not a JSON object"), std::string::npos) << logged[0];
    Engine::Reset();
}

}  // namespace
