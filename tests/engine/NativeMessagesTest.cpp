// Native messages: delivered in the frame loop, in the order sent (also from other threads), to
// every component of the first active object of that name that offers the method; an unknown
// object or method is logged and dropped; a method that throws is logged and the rest goes on;
// what a delivery sends waits for the next frame.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MessageReceiver.h"
#include "engine/NativeMessages.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "tests/testkit/LogCapture.h"

using namespace VornEngine;

namespace {

// Shared at file level so that every Receiver can write to it. It outlives the fixture, so SetUp
// empties it before each test. An entry reads tag:text@frame, as in "a1:2@1".
std::vector<std::string> journal;

// The methods are registered in the constructor, so a Receiver can be reached as soon as
// AddComponent returns. The "note" handler holds this and must not be called after the component
// is gone.
struct Receiver : Component, MessageReceiver {
    std::string tag;
    explicit Receiver(std::string t = "") : tag(std::move(t)) {
        RegisterMethod("note", [this](const std::string& text) {
            journal.push_back(tag + ":" + text + "@" + std::to_string(Time::frameCount()));
        });
        RegisterMethod("fail", [](const std::string& text) { throw std::runtime_error("refused " + text); });
        // The reply goes to object "a" whichever object got the echo, and it is sent while a
        // delivery is running.
        RegisterMethod("echo",
                       [](const std::string& text) { NativeMessages::Send("a", "note", "echo " + text); });
    }
};
struct Plain : Component {};

class NativeMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        journal.clear();
        VornTest::CaptureLog(logged, {LogType::Error, LogType::Exception});
        a = SceneObject::Create("a");
        a->AddComponent<Receiver>("a1");
        // Sits between the two receivers, so a delivery must pass over a component without methods
        // and still reach a2.
        a->AddComponent<Plain>();
        a->AddComponent<Receiver>("a2");
        SceneObject::Create("b")->AddComponent<Receiver>("b");
    }
    void TearDown() override { Engine::Reset(); }

    SceneObject* a = nullptr;
    std::vector<std::string> logged;
};

TEST_F(NativeMessagesTest, DeliveredInOrderToEveryReceiverOfTheNamedObject) {
    NativeMessages::Send("b", "note", "1");
    NativeMessages::Send("a", "note", "2");
    NativeMessages::Send("b", "note", "3");
    EXPECT_TRUE(journal.empty()) << "nothing is delivered outside the frame loop";
    EXPECT_EQ(NativeMessages::Pending(), 3u);
    Engine::Get().Step(0.1f);
    // The order is by message first, then by component: message 2 reaches a1 and a2 before message
    // 3 reaches b. The first Step after a Reset is frame 1.
    EXPECT_EQ(journal, (std::vector<std::string>{"b:1@1", "a1:2@1", "a2:2@1", "b:3@1"}));
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(NativeMessages::Pending(), 0u);
}

TEST_F(NativeMessagesTest, TheFirstActiveObjectOfTheNameReceives) {
    SceneObject* twin = SceneObject::Create("a");
    twin->AddComponent<Receiver>("twin");
    // With the older "a" inactive, the name resolves to the twin. While both were active, the
    // first one would have received the message.
    a->SetActive(false);
    NativeMessages::Send("a", "note", "x");
    Engine::Get().Step(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"twin:x@1"}));
}

TEST_F(NativeMessagesTest, UnknownTargetsAndFailingMethodsAreLoggedAndTheRestGoesOn) {
    struct Case {
        const char* object;
        const char* method;
        const char* logged;  // "" when delivered without a log line
    } cases[] = {
        {"nobody", "note", "no active object named 'nobody'"},
        {"a", "missing", "object 'a' has no receiver for missing"},
        {"A", "note", "no active object named 'A'"},  // names are exact
        {"b", "fail", "refused t"},
        {"b", "note", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.object) + "." + c.method);
        logged.clear();
        journal.clear();
        NativeMessages::Send(c.object, c.method, "t");
        // The engine is not reset between the cases, so frame numbers climb from row to row. That
        // is why the delivered row checks only the size of the journal.
        Engine::Get().Step(0.1f);
        if (*c.logged) {
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_NE(logged[0].find(c.logged), std::string::npos) << logged[0];
            EXPECT_TRUE(journal.empty());
        } else {
            EXPECT_TRUE(logged.empty());
            EXPECT_EQ(journal.size(), 1u);
        }
    }
    // A throwing receiver does not stop the messages behind it.
    journal.clear();
    NativeMessages::Send("b", "fail", "1");
    NativeMessages::Send("b", "note", "2");
    Engine::Get().Step(0.1f);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(NativeMessagesTest, SentFromOtherThreadsAndDuringDelivery) {
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([t] {
            // The number carries its sender: message 7 of thread 2 is 207, and 207 / 100 gives 2
            // back. This holds while a thread sends fewer than 100 messages.
            for (int i = 0; i < 50; ++i) NativeMessages::Send("b", "note", std::to_string(t * 100 + i));
        });
    // All senders must be done before the Step, or some of the 200 messages could miss this frame.
    for (auto& s : senders) s.join();
    Engine::Get().Step(0.1f);
    ASSERT_EQ(journal.size(), 200u);
    // Each thread's messages keep their order.
    for (int t = 0; t < 4; ++t) {
        // Starts below zero so that message 0 of thread 0 passes the greater-than check.
        int last = -1;
        for (auto& line : journal) {
            // Skips the "b:" prefix, and stoi stops at the '@', so "b:207@1" gives 207.
            int n = std::stoi(line.substr(2));
            if (n / 100 != t) continue;
            EXPECT_GT(n, last);
            last = n;
        }
    }

    journal.clear();
    NativeMessages::Send("b", "echo", "x");
    Engine::Get().Step(0.1f);
    EXPECT_TRUE(journal.empty()) << "a message sent by a delivery waits for the next frame";
    Engine::Get().Step(0.1f);
    // Frame 1 delivered the 200 numbers, frame 2 the echo and frame 3 the notes it sent, hence @3
    // for both receivers.
    EXPECT_EQ(journal, (std::vector<std::string>{"a1:echo x@3", "a2:echo x@3"}));
}

TEST_F(NativeMessagesTest, ResetDropsWhatIsQueued) {
    NativeMessages::Send("b", "note", "late");
    // A message left over from one test would otherwise be delivered in the first frame of the
    // next.
    Engine::Reset();
    EXPECT_EQ(NativeMessages::Pending(), 0u);
}

}  // namespace
