// The engine's services: the frame's phases, the main-thread post queue, the log, the UTC clock,
// the application settings, path text and UTF-8 text.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Path.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/UtcClock.h"
#include "engine/Utf8.h"
#include "tests/testkit/Journal.h"

namespace VornEngine {
namespace {

// Shared by the components, routines, scene builders and callbacks of the tests, which append a
// word when they run. It has no lock, so only code on the main thread may write to it, and SetUp
// empties it between tests.
std::vector<std::string> journal;

std::string JournalText() {
    return VornTest::Joined(journal);
}

class Phases : public Component {
public:
    // An action to carry out from inside Update, such as destroying the component, loading a scene
    // or throwing.
    std::function<void()> onUpdate;  // runs once

protected:
    void Start() override { journal.push_back("Start"); }
    void Update() override {
        journal.push_back("Update");
        // The callback is moved out of the member before the call. It therefore runs once even if
        // it throws, and the word "Update" is already in the journal by then.
        if (auto fn = std::exchange(onUpdate, nullptr)) fn();
    }
    void LateUpdate() override { journal.push_back("LateUpdate"); }
    void OnDestroy() override { journal.push_back("OnDestroy"); }
};

// The word is taken by value so that the coroutine keeps its own copy. A reference could dangle by
// the time the routine resumes after the wait.
Routine Once(std::string word) {
    co_await NextFrame{};
    journal.push_back(std::move(word));
}

class EngineServices : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        journal.clear();
    }
    // Subscribers and posted items often refer to locals of the test that made them, so they must
    // not live on into the next one.
    void TearDown() override { Engine::Reset(); }
};

TEST_F(EngineServices, OneFrameRunsItsPhasesInOrder) {
    SceneManager::RegisterScene("next", [] { journal.push_back("build"); });
    auto* phases = SceneObject::Create("go")->AddComponent<Phases>();
    phases->StartRoutine(Once("routine"));
    // Both requests are made in the middle of the frame, yet the expected text still has the
    // routine and LateUpdate after them. Destruction and the load wait until those phases are
    // done.
    phases->onUpdate = [phases] {
        Object::Destroy(phases);
        SceneManager::LoadScene("next");
    };
    MainThread::Post([] { journal.push_back("posted"); });
    int poller = Engine::Get().AddPoller([] { journal.push_back("poll"); });
    Engine::Get().Step(0.5f);
    // With the poller gone and the component destroyed, the second step adds neither "poll" nor
    // "Update". The two steps of 0.5 make the time 1.0.
    Engine::Get().RemovePoller(poller);
    Engine::Get().Step(0.5f);
    EXPECT_EQ(JournalText(), "posted poll Start Update routine LateUpdate OnDestroy build");
    EXPECT_EQ(Engine::Get().frameCount(), 2);
    EXPECT_DOUBLE_EQ(Engine::Get().time(), 1.0);
    EXPECT_FLOAT_EQ(Engine::Get().deltaTime(), 0.5f);
}

TEST_F(EngineServices, ThrowingFrameCallbacksAreLoggedAndTheFrameGoesOn) {
    // Static, so that the lambda that adds the poller and the clean-up at the end of the loop can
    // share the id without a capture.
    static int poller = 0;
    struct Case {
        const char* name;
        std::function<void()> arrange;  // sets up one callback that throws "bad"
    } cases[] = {
        {"PostedItem", [] { MainThread::Post([] { throw std::runtime_error("bad"); }); }},
        // Pollers outlive Reset (the services register theirs once), so this one is removed below.
        {"Poller", [] { poller = Engine::Get().AddPoller([] { throw std::runtime_error("bad"); }); }},
        {"SceneBuilder",
         [] {
             SceneManager::RegisterScene("s", [] { throw std::runtime_error("bad"); });
             SceneManager::LoadScene("s");
         }},
        {"LoadCompletion",
         [] {
             SceneManager::RegisterScene("s", [] {});
             SceneManager::LoadSceneAsync("s")->OnCompleted([] { throw std::runtime_error("bad"); });
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh engine. The log subscriber is added after this line
        // because the reset removes subscribers.
        Engine::Reset();
        journal.clear();
        Log::Subscribe([](const std::string& m, const std::string&, LogType type) {
            if (type == LogType::Exception) journal.push_back("exception:" + m);
        });
        auto* kept = SceneObject::Create("kept");
        // Two of the cases load a scene, which would take an ordinary object with it. The
        // component has to survive for its three updates to show that the frames went on.
        SceneObject::KeepAcrossLoads(kept);
        kept->AddComponent<Phases>();
        MainThread::Post([] { journal.push_back("posted"); });
        c.arrange();
        // Queued behind the item that throws in the first case, so it also shows that the rest of
        // the queue is still run.
        MainThread::Post([] { journal.push_back("posted after"); });
        EXPECT_NO_THROW(Engine::Get().RunFrames(3, 0.1f));
        std::string text = JournalText();
        // A throwing poller stays registered and fails again in each of the three frames, while
        // the other callbacks run once.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "exception:bad"),
                  c.name == std::string("Poller") ? 3 : 1)
            << text;
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "Update"), 3) << text;
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "posted after"), 1) << text;
        // Removed before the next case, or its exception would be counted there too.
        Engine::Get().RemovePoller(poller);
    }
    Engine::Reset();
}

TEST_F(EngineServices, PollersAddedOrRemovedWhilePolling) {
    // In `expected` the bar separates the two frames. Removing an earlier poller must not make "c"
    // miss its turn when the list closes up, and a later one that is removed must not run any more
    // in the same frame.
    struct Case {
        const char* name;
        // Poller "b"'s work, run every frame it polls; `ids` names the pollers by letter.
        std::function<void(std::map<char, int>& ids)> b;
        const char* expected;
    } cases[] = {
        {"RemovesItself", [](auto& ids) { Engine::Get().RemovePoller(ids['b']); }, "a b c | a c"},
        {"RemovesAnEarlierOne", [](auto& ids) { Engine::Get().RemovePoller(ids['a']); }, "a b c | b c"},
        {"RemovesALaterOne", [](auto& ids) { Engine::Get().RemovePoller(ids['c']); }, "a b | a b"},
        // Enough new pollers to move the list while "b" runs; they poll from the next frame.
        {"AddsMany",
         [](auto& ids) {
             // "b" runs again in the second frame; this check stops it from adding the pollers a
             // second time.
             if (ids.count('d')) return;
             for (char letter = 'd'; letter <= 'z'; ++letter)
                 ids[letter] = Engine::Get().AddPoller([letter] {
                     // Of the 23 new pollers just one writes, so a single word stands for the
                     // whole group in the expected text.
                     if (letter == 'd') journal.push_back("d..z");
                 });
         },
         "a b c | a b c d..z"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        std::map<char, int> ids;
        for (char letter : {'a', 'b', 'c'})
            ids[letter] = Engine::Get().AddPoller([&ids, &c, word = std::string(1, letter)] {
                if (word == "b") c.b(ids);
                // `word` belongs to the lambda itself. When the work removes this poller or makes
                // the list grow, the callable has to stay alive until it returns, or this line
                // would read freed memory.
                journal.push_back(word);  // reads its own capture after the work
            });
        Engine::Get().Step(0.1f);
        journal.push_back("|");
        Engine::Get().Step(0.1f);
        EXPECT_EQ(JournalText(), c.expected);
        // `ids` still lists pollers that "b" has removed, so RemovePoller gets some ids for the
        // second time. The removal must happen before `ids` and `c` go away, since the pollers
        // refer to both.
        for (auto& [letter, id] : ids) Engine::Get().RemovePoller(id);  // pollers outlive Reset
    }
}

TEST_F(EngineServices, PostQueueIsFifoAcrossThreads) {
    // The threads take turns, so the order of the posts is known.
    constexpr int kThreads = 4, kRounds = 200;
    // Passes the right to post from thread to thread. A thread raises it after its post is made,
    // so the next post comes strictly later.
    std::atomic<int> turn{0};
    std::vector<int> ran;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int r = 0; r < kRounds; ++r) {
                // Thread t owns every fourth ticket: in round 1 thread 2 waits for 1 * 4 + 2 = 6.
                // The tickets run from 0 to 799 without gaps, so item i must hold the value i.
                int ticket = r * kThreads + t;
                while (turn.load() != ticket) std::this_thread::yield();
                // `ran` needs no lock, because the items that write to it run on the main thread
                // during Step. The ticket is copied, as the loop variable is gone by then.
                MainThread::Post([&ran, ticket] { ran.push_back(ticket); });
                turn.store(ticket + 1);
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_TRUE(ran.empty());  // nothing runs before the frame drains the queue
    EXPECT_EQ(MainThread::Pending(), static_cast<size_t>(kThreads * kRounds));
    // A single step has to run all 800 items.
    Engine::Get().Step(0.1f);
    ASSERT_EQ(ran.size(), static_cast<size_t>(kThreads * kRounds));
    for (int i = 0; i < kThreads * kRounds; ++i) ASSERT_EQ(ran[i], i);
    EXPECT_EQ(MainThread::Pending(), 0u);
}

TEST_F(EngineServices, PostQueueTakesPostsWhileFramesDrainIt) {
    constexpr int kThreads = 4, kPosts = 2000;
    // Plain containers and a plain counter are enough: the workers only post, and the posted items
    // that change these values run on the main thread.
    std::vector<std::vector<int>> seen(kThreads);
    size_t total = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPosts; ++i)
                MainThread::Post([&seen, &total, t, i] {
                    EXPECT_TRUE(MainThread::IsMainThread());
                    seen[t].push_back(i);
                    ++total;
                });
        });
    bool all = Engine::Get().RunUntil([&] { return total == kThreads * kPosts; }, 1'000'000);
    // The join comes before the assertion on purpose. A failed ASSERT returns from the test, and
    // destroying a thread that is still joinable ends the program.
    for (auto& t : threads) t.join();
    ASSERT_TRUE(all);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPosts));
        // No order is promised between threads that post at the same time, but the posts of one
        // thread must arrive in the order it made them.
        for (int i = 0; i < kPosts; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST_F(EngineServices, PostsMadeDuringADrainWaitForTheNextFrame) {
    SceneObject::Create("go")->AddComponent<Phases>();
    MainThread::Post([] {
        journal.push_back("first");
        // Posted while the queue is being drained. If the same drain took it, an item that posts
        // itself again would keep the frame from ever ending.
        MainThread::Post([] { journal.push_back("second"); });
    });
    Engine::Get().Step(0.1f);
    EXPECT_EQ(MainThread::Pending(), 1u);
    Engine::Get().Step(0.1f);
    Engine::Get().Step(0.1f);
    // "second" opens the second frame, ahead of its Update, and the third frame has nothing left
    // to run from the queue.
    EXPECT_EQ(JournalText(), "first Start Update LateUpdate second Update LateUpdate Update LateUpdate");
    EXPECT_TRUE(MainThread::IsMainThread());
    // Starts with the wrong answer, so the check fails if the thread does not write its result.
    bool workerIsMain = true;
    std::thread([&] { workerIsMain = MainThread::IsMainThread(); }).join();
    EXPECT_FALSE(workerIsMain);
}

// One delivered message together with the thread it was delivered on. The defaulted comparison
// lets a test compare whole lists, including that last field.
struct LogEntry {
    std::string message, stack;
    LogType type;
    bool onMainThread;
    bool operator==(const LogEntry&) const = default;
};

class LogTest : public EngineServices {
protected:
    void SetUp() override {
        // The base set-up comes first because its reset drops log subscribers; the other way round
        // `entries` would stay empty.
        EngineServices::SetUp();
        Log::Subscribe([this](const std::string& message, const std::string& stack, LogType type) {
            entries.push_back({message, stack, type, MainThread::IsMainThread()});
        });
    }
    std::vector<LogEntry> entries;
};

TEST_F(LogTest, TypesReachSubscribers) {
    Log::Info("i");
    Log::Warning("w");
    Log::Error("e");
    Log::Assert("a");
    Log::Exception("x");
    // The short forms leave the stack text empty, and Write hands its stack on unchanged, line
    // break included.
    Log::Write(LogType::Error, "with stack", "at f()\nat g()");
    EXPECT_EQ(entries, (std::vector<LogEntry>{{"i", "", LogType::Log, true},
                                              {"w", "", LogType::Warning, true},
                                              {"e", "", LogType::Error, true},
                                              {"a", "", LogType::Assert, true},
                                              {"x", "", LogType::Exception, true},
                                              {"with stack", "at f()\nat g()", LogType::Error, true}}));
}

TEST_F(LogTest, SubscribersInOrderAndUnsubscribed) {
    std::vector<std::string> order;
    int first =
        Log::Subscribe([&](const std::string& m, const std::string&, LogType) { order.push_back("1" + m); });
    // Declared ahead of the subscription because the lambda reads it by reference. The id is known
    // only when Subscribe returns, which is before any message arrives.
    int self = 0;
    self = Log::Subscribe([&](const std::string& m, const std::string&, LogType) {
        order.push_back("2" + m);
        Log::Unsubscribe(self);  // leaving while the message is delivered
    });
    Log::Subscribe([&](const std::string& m, const std::string&, LogType) { order.push_back("3" + m); });
    Log::Info("a");
    Log::Unsubscribe(first);
    Log::Info("b");
    // The second subscriber leaves while "a" is being delivered, and the third must still get that
    // message. By "b" the first two are gone.
    EXPECT_EQ(order, (std::vector<std::string>{"1a", "2a", "3a", "3b"}));
    EXPECT_EQ(entries.size(), 2u);
}

TEST_F(LogTest, ThrowingSubscriberReachesNeitherTheLoggerNorTheFrame) {
    // This subscriber comes before the one that fills `after`, so the later one is heard only if
    // the exception is caught for each subscriber separately.
    Log::Subscribe([](const std::string&, const std::string&, LogType) { throw std::runtime_error("sub"); });
    std::vector<std::string> after;
    Log::Subscribe([&](const std::string& m, const std::string&, LogType) { after.push_back(m); });
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(Log::Info("plain"));
    // The frame logs the throwing Update through the same subscribers.
    auto* phases = SceneObject::Create("go")->AddComponent<Phases>();
    phases->onUpdate = [] { throw std::runtime_error("update"); };
    EXPECT_NO_THROW(Engine::Get().RunFrames(2, 0.1f));
    std::string echoed = ::testing::internal::GetCapturedStderr();
    // The subscriber's own failure is missing from this list. It goes straight to standard error,
    // even with the echo off, because logging it would call the same throwing subscriber again.
    EXPECT_EQ(after, (std::vector<std::string>{"plain", "update"}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "LateUpdate"), 2);
    EXPECT_NE(echoed.find("log subscriber: sub"), std::string::npos) << echoed;
}

TEST_F(LogTest, SwitchedOffLogsNothing) {
    Log::SetEnabled(false);
    EXPECT_FALSE(Log::enabled());
    Log::Error("dropped");
    // Messages from a worker reach subscribers in a later frame, so the step further down is
    // needed to show that this one was dropped and not just delayed.
    std::thread([] { Log::Error("dropped on a worker"); }).join();
    // With the echo on, the empty capture proves that the switch silences standard error as well
    // as the subscribers.
    Log::SetEcho(true);
    ::testing::internal::CaptureStderr();
    Log::Error("not echoed either");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    Log::SetEcho(false);
    Engine::Get().Step(0.1f);
    EXPECT_TRUE(entries.empty());
    Log::SetEnabled(true);
    Log::Info("back");
    // Exactly one entry: messages logged while the switch was off are lost, not held back until it
    // is on again.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "back");
    // Reset switches it on again.
    Log::SetEnabled(false);
    Engine::Reset();
    EXPECT_TRUE(Log::enabled());
}

TEST_F(LogTest, EchoGoesToStandardError) {
    Log::SetEcho(true);
    ::testing::internal::CaptureStderr();
    Log::Error("bad thing");
    Log::Info("plain");
    std::string echoed = ::testing::internal::GetCapturedStderr();
    Log::SetEcho(false);
    // The level goes in front in brackets, and each message ends its line.
    EXPECT_EQ(echoed, "[error] bad thing\n[info] plain\n");
    EXPECT_EQ(entries.size(), 2u);
}

TEST_F(LogTest, MessageFromAnotherThreadReachesSubscribersOnTheMainThread) {
    std::thread([] {
        Log::Warning("one");
        Log::Error("two");
    }).join();
    // Reading `entries` here is free of a race because the worker has been joined.
    EXPECT_TRUE(entries.empty());  // not delivered on the worker
    Engine::Get().Step(0.1f);
    EXPECT_EQ(entries, (std::vector<LogEntry>{{"one", "", LogType::Warning, true},
                                              {"two", "", LogType::Error, true}}));
}

TEST_F(EngineServices, VirtualUtcClock) {
    {
        // While this object lives, UtcClock reads its time from it; the block ends its life before
        // the checks on the real clock.
        VirtualUtcClock clock(1'000);
        EXPECT_EQ(UtcClock::Now(), 1'000);
        clock.Advance(1.5);
        // A second has 10,000,000 ticks, so 1.5 seconds add 15,000,000. With the start of 1,000
        // and the 7 ticks added next, the clock reads 15,001,007.
        EXPECT_EQ(UtcClock::Now(), 1'000 + 15'000'000);
        clock.AdvanceTicks(7);
        EXPECT_EQ(UtcClock::Now(), 15'001'007);
        Engine::Get().RunFrames(10, 1.0f);  // game time does not move it
        EXPECT_EQ(UtcClock::Now(), 15'001'007);
        int64_t onWorker = 0;
        std::thread([&] { onWorker = UtcClock::Now(); }).join();
        EXPECT_EQ(onWorker, 15'001'007);
    }
    // Gone: the production clock is back.
    EXPECT_GT(UtcClock::Now(), 600'000'000'000'000'000);
    UtcClock::SetSource([] { return int64_t{42}; });
    EXPECT_EQ(UtcClock::Now(), 42);
    // A null source brings the production clock back.
    UtcClock::SetSource(nullptr);
    EXPECT_NE(UtcClock::Now(), 42);
}

TEST_F(EngineServices, ProductionUtcClockIsMonotonicAndOnTheCalendar) {
    using namespace std::chrono;
    constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 in ticks from 0001-01-01
    // The system clock counts from 1970, so its nanoseconds divided by 100 and added to the epoch
    // give the same scale as UtcClock.
    int64_t system =
        kUnixEpochTicks + duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
    int64_t now = UtcClock::Now();
    EXPECT_LT(std::abs(now - system), 5 * UtcClock::kTicksPerSecond);

    // It runs at the rate of the steady clock, whatever the system clock does meanwhile.
    auto ticks = [](steady_clock::duration d) { return duration_cast<nanoseconds>(d).count() / 100; };
    auto before = steady_clock::now();
    int64_t first = UtcClock::Now();
    auto afterFirst = steady_clock::now();
    int64_t last = first;
    for (int i = 0; i < 100'000; ++i) {
        int64_t next = UtcClock::Now();
        // Equal readings are accepted, since two calls can fall within the same tick of 100
        // nanoseconds.
        ASSERT_GE(next, last);
        last = next;
    }
    auto beforeLast = steady_clock::now();
    last = UtcClock::Now();
    auto after = steady_clock::now();
    EXPECT_GT(last, first);
    // The steady clock is read on both sides of the first and the last reading. The outer pair
    // gives the longest time that can have passed between them and the inner pair the shortest.
    // One tick of slack covers the cut-off in the division.
    EXPECT_LE(last - first, ticks(after - before) + 1);
    EXPECT_GE(last - first, ticks(beforeLast - afterFirst) - 1);
}

TEST_F(EngineServices, ApplicationPlatformParsing) {
    struct Case {
        const char* text;
        bool ok;
        PlatformKind platform;
    } cases[] = {
        {"android", true, PlatformKind::Android},
        {"ios", true, PlatformKind::Ios},
        {"desktop", true, PlatformKind::Desktop},
        {"Android", false, {}},
        {"iphone", false, {}},
        {"", false, {}},
        {"android ", false, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at a known value, so a failed parse that still writes to its output is noticed.
        PlatformKind out = PlatformKind::Ios;
        EXPECT_EQ(Application::ParsePlatform(c.text, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.platform : PlatformKind::Ios);  // untouched on failure
        if (c.ok) {
            // Parsing and naming must agree, so an accepted name comes back letter for letter.
            EXPECT_STREQ(Application::PlatformName(c.platform), c.text);
        }
    }
    Application::SetPlatform(PlatformKind::Android);
    EXPECT_EQ(Application::platform(), PlatformKind::Android);
    // The platform is static state, so the test sets it to Desktop again for those that follow.
    Application::SetPlatform(PlatformKind::Desktop);
}

TEST_F(EngineServices, ApplicationLowMemoryOpenUrlAndQuit) {
    std::vector<std::string> heard;
    // Log messages and low-memory calls go into one list, which checks their order against each
    // other. OpenURL is heard through its log line.
    Log::Subscribe([&](const std::string& m, const std::string&, LogType) { heard.push_back(m); });
    int a = Application::SubscribeLowMemory([&] { heard.push_back("low a"); });
    Application::SubscribeLowMemory([&] { heard.push_back("low b"); });
    Application::RaiseLowMemory();
    // Only the subscriber with this id leaves, so the second warning reaches "low b" alone.
    Application::UnsubscribeLowMemory(a);
    Application::RaiseLowMemory();
    Application::OpenURL("https://example.org/app");
    Application::OpenURL("market://details?id=x");
    EXPECT_EQ(heard, (std::vector<std::string>{"low a", "low b", "low b", "open url: https://example.org/app",
                                               "open url: market://details?id=x"}));
    EXPECT_EQ(Application::openedUrls(),
              (std::vector<std::string>{"https://example.org/app", "market://details?id=x"}));

    // Quit ends the player's loop after the frame that asked for it.
    auto* phases = SceneObject::Create("go")->AddComponent<Phases>();
    phases->onUpdate = [] { Application::Quit(); };
    Engine::Get().RunRealtime(0, 0, false);
    EXPECT_TRUE(Application::isQuitting());
    EXPECT_EQ(Engine::Get().frameCount(), 1);

    Engine::Reset();
    EXPECT_FALSE(Application::isQuitting());
    EXPECT_TRUE(Application::openedUrls().empty());
    // Emptied first, so that the check below sees just what the warning after the reset adds. The
    // subscriber that was never unsubscribed must be gone too.
    heard.clear();
    Application::RaiseLowMemory();
    EXPECT_TRUE(heard.empty());
}

TEST_F(EngineServices, ResetReturnsTheEngineToItsFirstState) {
    SceneManager::RegisterScene("next", [] { journal.push_back("build"); });
    auto* phases = SceneObject::Create("go")->AddComponent<Phases>();
    phases->StartRoutine(Once("routine"));
    auto* kept = SceneObject::Create("kept");
    kept->AddComponent<Phases>();
    SceneObject::KeepAcrossLoads(kept);
    Engine::Get().Step(0.25f);
    // From here on work is left half done on purpose: a scene load, a destruction, a posted item
    // and a log subscriber are all waiting when the reset comes.
    SceneManager::LoadScene("next");
    Object::Destroy(phases);
    MainThread::Post([] { journal.push_back("posted"); });
    Log::Subscribe([](const std::string& m, const std::string&, LogType) { journal.push_back("log " + m); });
    journal.clear();

    Engine::Reset();
    // Two components, two words: the one already marked for destruction must not be told twice,
    // and the one kept across loads is destroyed as well.
    EXPECT_EQ(JournalText(), "OnDestroy OnDestroy");  // objects are destroyed, not dropped
    EXPECT_EQ(Engine::Get().frameCount(), 0);
    EXPECT_EQ(Engine::Get().time(), 0.0);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "");
    EXPECT_TRUE(SceneManager::GetActiveScene()->roots().empty());
    EXPECT_TRUE(Engine::Get().persistentScene()->roots().empty());
    EXPECT_FALSE(SceneManager::IsRegistered("next"));
    EXPECT_EQ(MainThread::Pending(), 0u);
    Log::Info("nobody listens");
    Engine::Get().RunFrames(3, 0.25f);
    // The text is unchanged after a log message and three more frames, so nothing of the old
    // routine, posted item, scene load or subscriber was left to run.
    EXPECT_EQ(JournalText(), "OnDestroy OnDestroy");
}

TEST_F(EngineServices, PathCombine) {
    struct Case {
        const char *a, *b, *expected;
    } cases[] = {
        {"a", "b", "a/b"},    {"a/", "b", "a/b"},   {"/data", "lua/x.lua", "/data/lua/x.lua"},
        {"a", "/b", "/b"},    {"a", "", "a"},       {"", "b", "b"},
        {"a\\", "b", "a\\b"}, {"/", "etc", "/etc"},
    };
    // An absolute second part replaces the first, and an empty part yields the other one. A
    // backslash at the end counts as a separator, so none is added after it.
    for (auto& c : cases) EXPECT_EQ(Path::Combine(c.a, c.b), c.expected) << c.a << " + " << c.b;
}

TEST_F(EngineServices, PathGetFullPath) {
    std::string cwd = std::filesystem::current_path().string();
    struct Case {
        std::string path, expected;
    } cases[] = {
        {"/a/b/../c", "/a/c"},
        {"/a/./b", "/a/b"},
        {"/a//b", "/a/b"},
        {"/a/b/", "/a/b/"},  // a trailing separator stays
        {"/a/b/../", "/a/"},
        {"/a/b/..", "/a"},
        {"/../../x", "/x"},  // nothing above the root
        {"/", "/"},
        {"\\a\\b\\..\\c", "/a/c"},
        {"rel/x", cwd + "/rel/x"},
        {"../" + std::filesystem::path(cwd).filename().string() + "/y", cwd + "/y"},
    };
    // The result is worked out from the text; folders such as "/a/b" need not exist. A relative
    // path is taken from the current folder, and the last row climbs out of it and back in by its
    // name.
    for (auto& c : cases) EXPECT_EQ(Path::GetFullPath(c.path), c.expected) << c.path;
}

TEST_F(EngineServices, PathIsWithin) {
    struct Case {
        const char *folder, *path;
        bool within;
    } cases[] = {
        {"/a/lua", "/a/lua/x.lua", true},
        {"/a/lua", "/a/lua", true},
        {"/a/lua", "/a/lua/", true},
        {"/a/lua/", "/a/lua/x", true},
        {"/a/lua/", "/a/lua", true},
        {"/a/lua", "/a/lua_zip", false},  // a sibling that shares the prefix
        {"/a/lua", "/a/lua_zip/x.lua", false},
        {"/a/lua/", "/a/lua_zip/x.lua", false},
        {"/a/lua", "/a/lu", false},
        {"/a/lua", "/a", false},
        {"/a/lua", "/b/lua/x", false},
        {"/", "/anything", true},
    };
    // A bare prefix test is not enough, as "/a/lua_zip" starts with "/a/lua"; the match has to end
    // at a separator. The root "/" already ends in one, so adding another would match nothing.
    for (auto& c : cases)
        EXPECT_EQ(Path::IsWithin(c.folder, c.path), c.within) << c.folder << " ? " << c.path;
}

TEST_F(EngineServices, Utf8SanitizeReplacesEachMaximalBadPart) {
    // U+FFFD, the replacement character, in UTF-8.
    const std::string R = "\xEF\xBF\xBD";
    // Some literals are split because a hex escape takes in all the hex digits that follow:
    // "\x80b" would be one escape instead of a byte and a letter. The last row gives its length so
    // that the NUL does not end it.
    struct Case {
        const char* name;
        std::string bytes, expected;
    } cases[] = {
        {"valid", "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {"lone continuation",
         "a\x80"
         "b",
         "a" + R + "b"},
        {"two continuations", "\x80\xBF", R + R},
        {"truncated three-byte at end", "a\xE2\x82", "a" + R},
        {"truncated four-byte then ascii",
         "\xF0\x9F\x98"
         "z",
         R + "z"},
        {"overlong two-byte", "\xC0\xAF", R + R},
        {"overlong three-byte", "\xE0\x80\xAF", R + R + R},
        {"surrogate", "\xED\xA0\x80", R + R + R},
        {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"invalid lead byte",
         "\xFF"
         "a\xF5",
         R + "a" + R},
        {"lead cut by a new lead", "\xE2\xE2\x82\xAC", R + "\xE2\x82\xAC"},
        // The Unicode standard's own example of the maximal-subpart rule.
        {"standard example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         "a" + R + R + R + "b" + R + "c" + R + R + "d"},
        {"nul kept", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (auto& c : cases) {
        // A sequence that began well and was cut short gives one replacement: E2 82 at the end
        // becomes one. Where the second byte cannot follow the first, as in E0 80 AF, the lead
        // byte stands alone and the bytes after it are replaced one by one, three in all.
        EXPECT_EQ(Utf8::Sanitize(c.bytes), c.expected) << c.name;
        // A text is valid exactly when Sanitize has nothing to change, which ties the two
        // functions together.
        EXPECT_EQ(Utf8::IsValid(c.bytes), c.bytes == c.expected) << c.name;
    }
}

TEST_F(EngineServices, Utf8StripBom) {
    EXPECT_EQ(Utf8::StripBom("\xEF\xBB\xBFhi"), "hi");
    EXPECT_EQ(Utf8::StripBom("\xEF\xBB\xBF\xEF\xBB\xBFhi"), "\xEF\xBB\xBFhi");  // only one
    EXPECT_EQ(Utf8::StripBom("\xEF\xBB\xBF"), "");
    // Two of the mark's three bytes are no mark and stay, as does a whole mark at the end of the
    // text.
    EXPECT_EQ(Utf8::StripBom("\xEF\xBBhi"), "\xEF\xBBhi");
    EXPECT_EQ(Utf8::StripBom("hi\xEF\xBB\xBF"), "hi\xEF\xBB\xBF");
    EXPECT_EQ(Utf8::StripBom(""), "");
}

TEST_F(EngineServices, Utf16RoundTrips) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"ascii", "abc", u"abc"},
        {"two and three bytes", "\xC3\xA9\xE4\xB8\xAD", u"\u00E9\u4E2D"},
        {"emoji", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"first supplementary", "\xF0\x90\x80\x80", u"\xD800\xDC00"},
        {"last code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"last of the BMP", "\xEF\xBF\xBF", u"\xFFFF"},
        {"mixed",
         "a\xF0\x9F\x98\x80"
         "b",
         u"a\xD83D\xDE00"
         "b"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(Utf8::ToUtf16(c.utf8), c.utf16) << c.name;
        EXPECT_EQ(Utf8::FromUtf16(c.utf16), c.utf8) << c.name;
    }
    // Bad bytes follow the same rule as in Sanitize: the cut-off pair E2 82 becomes one U+FFFD and
    // the stray FF another, while the "b" between them is kept.
    EXPECT_EQ(Utf8::ToUtf16("a\xE2\x82"
                            "b\xFF"),
              u"a\uFFFD"
              "b\uFFFD");
}

TEST_F(EngineServices, UnpairedSurrogatesBecomeReplacements) {
    const std::string R = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::u16string units;
        std::string expected;
    } cases[] = {
        {"high at the end", u"a\xD83D", "a" + R},
        {"lone low", u"\xDE00z", R + "z"},
        {"high before a non-surrogate",
         u"\xD83D"
         "A",
         R + "A"},
        {"reversed pair", u"\xDE00\xD83D", R + R},
        {"two highs then a low", u"\xD83D\xD83D\xDE00", R + "\xF0\x9F\x98\x80"},
    };
    // The unit after an unpaired high surrogate must be looked at afresh, not swallowed. In the
    // last row the first high is replaced and the second still pairs with the low one.
    for (auto& c : cases) EXPECT_EQ(Utf8::FromUtf16(c.units), c.expected) << c.name;
}

}  // namespace
}  // namespace VornEngine
