// The engine's worker threads: results reach the main thread only through the post queue, in
// the order they were posted, each job's result exactly once; every thread is joined at engine
// shutdown, also one started by another worker.
#include "engine/WorkerThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/Engine.h"

namespace {

using VornEngine::Engine;
using VornEngine::MainThread;
using VornEngine::WorkerThreads;

class WorkerThreadsTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(WorkerThreadsTest, ResultsArriveOnTheMainThreadInTheOrderPosted) {
    constexpr int kJobs = 8;
    ASSERT_EQ(MainThread::Pending(), 0u);
    std::atomic<int> turn{-1};  // the jobs finish in turn, so their results are posted in turn
    std::vector<int> delivered;
    bool offMain = false;
    for (int i = 0; i < kJobs; ++i) {
        WorkerThreads::Run(
            [i, &turn] {
                while (turn.load() < i) std::this_thread::yield();
                return i;
            },
            [&delivered, &offMain](std::optional<int> result) {
                offMain |= !MainThread::IsMainThread();
                delivered.push_back(result.value_or(-1));
            });
    }
    // Released in turn from the main thread: job i finishes only after job i - 1 has posted.
    for (int i = 0; i < kJobs; ++i) {
        turn = i;
        while (MainThread::Pending() < static_cast<size_t>(i) + 1) std::this_thread::yield();
    }
    WorkerThreads::JoinAll();
    EXPECT_TRUE(delivered.empty()) << "a result ran before the main thread drained the queue";
    Engine::Get().Step(1.0f / 60);
    std::vector<int> expected;
    for (int i = 0; i < kJobs; ++i) expected.push_back(i);
    EXPECT_EQ(delivered, expected);
    EXPECT_FALSE(offMain);
}

TEST_F(WorkerThreadsTest, AJobThatThrowsStillReportsOnce) {
    int calls = 0;
    bool empty = false;
    WorkerThreads::Run([]() -> int { throw std::runtime_error("broken"); },
                       [&](std::optional<int> result) {
                           ++calls;
                           empty = !result.has_value();
                       });
    WorkerThreads::JoinAll();
    Engine::Get().RunFrames(2, 1.0f / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(empty);
}

TEST_F(WorkerThreadsTest, ShutdownJoinsEveryWorkerAlsoOnesStartedByWorkers) {
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    std::atomic<bool> started{false}, outerDone{false}, innerDone{false};
    WorkerThreads::Start([&, open] {
        started = true;
        open.wait();
        WorkerThreads::Start([&] { innerDone = true; });
        outerDone = true;
    });
    // Opens the gate once the worker waits at it; Shutdown has to wait for both workers.
    std::thread opener([&] {
        while (!started) std::this_thread::yield();
        gate.set_value();
    });
    Engine::Get().Shutdown();
    EXPECT_TRUE(outerDone);
    EXPECT_TRUE(innerDone);
    EXPECT_EQ(WorkerThreads::Count(), 0u);
    opener.join();
}

}  // namespace
