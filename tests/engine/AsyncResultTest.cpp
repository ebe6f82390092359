// Awaitable results: a routine waiting for one gets its value in a frame after completion; an
// operation completes once; a routine whose component goes mid-wait is released and the
// completion then reaches nothing; completion only on the main thread.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "tests/testkit/LogCapture.h"

namespace VornEngine {
namespace {

struct Host : Component {};

// Sets its flag when the routine's frame is destroyed.
struct FrameGuard {
    std::shared_ptr<bool> released;
    ~FrameGuard() { *released = true; }
};

Routine Await(AsyncResultPtr<std::string> op, std::vector<std::string>* seen,
              std::shared_ptr<bool> released) {
    FrameGuard guard{std::move(released)};
    std::string value = co_await op;
    seen->push_back(value);
}

class AsyncResultTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        object = SceneObject::Create("host");
        host = object->AddComponent<Host>();
        Engine::Get().Step(0);
        seen.clear();
        released = std::make_shared<bool>(false);
    }
    void TearDown() override { Engine::Reset(); }
    void Frame() { Engine::Get().Step(1.0f / 60); }

    SceneObject* object = nullptr;
    Host* host = nullptr;
    std::vector<std::string> seen;
    std::shared_ptr<bool> released = std::make_shared<bool>(false);
};

TEST_F(AsyncResultTest, WaitingRoutinesGetTheFirstValueOnce) {
    struct Case {
        const char* name;     // the fault each catches
        bool completeBefore;  // a completed operation does not suspend the routine
        int waiters;          // every waiter gets the value, none takes it from the others
        int completions;      // a second completion neither changes the value nor resumes again
    } cases[] = {
        {"one waiter", false, 1, 1},
        {"completed before the wait: no frame lost", true, 1, 1},
        {"two waiters, one value", false, 2, 1},
        {"completed twice: the first value stands", false, 1, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto op = AsyncResult<std::string>::Create();
        int callbacks = 0;
        op->OnResult([&](const std::string& v) { callbacks += v == "v0" ? 1 : 100; });
        if (c.completeBefore) {
            EXPECT_TRUE(op->Complete("v0"));
        }
        for (int i = 0; i < c.waiters; ++i) host->StartRoutine(Await(op, &seen, released));
        if (!c.completeBefore) {
            Frame();
            Frame();
            EXPECT_TRUE(seen.empty());
            for (int i = 0; i < c.completions; ++i) EXPECT_EQ(op->Complete("v" + std::to_string(i)), i == 0);
            EXPECT_TRUE(seen.empty());  // completion resumes nothing by itself
            Frame();                    // the first frame after it does
        }
        EXPECT_EQ(seen, std::vector<std::string>(static_cast<size_t>(c.waiters), "v0"));
        Frame();
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.waiters));
        EXPECT_EQ(op->result(), "v0");
        EXPECT_EQ(callbacks, 1);
        EXPECT_TRUE(*released);
    }
}

TEST_F(AsyncResultTest, AComponentDestroyedMidWaitReleasesItsRoutineAndTheCompletionReachesNothing) {
    struct Case {
        const char* name;
        bool destroyObject;  // else only the component
    } cases[] = {{"object destroyed", true}, {"component destroyed", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto op = AsyncResult<std::string>::Create();
        host->StartRoutine(Await(op, &seen, released));
        Frame();
        if (c.destroyObject)
            Object::Destroy(object);
        else
            Object::Destroy(host);
        Frame();
        EXPECT_TRUE(*released);  // the frame went with its component
        EXPECT_TRUE(op->Complete("late"));
        Frame();
        Frame();
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(op.use_count(), 1);  // nothing kept the operation
    }
}

TEST_F(AsyncResultTest, ThenMapsTheValueOnceWhenTheSourceCompletes) {
    struct Case {
        const char* name;
        bool sourceDoneFirst;
    } cases[] = {{"source completes later", false}, {"source already complete", true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = AsyncResult<int>::Create();
        if (c.sourceDoneFirst) source->Complete(20);
        int calls = 0;
        auto mapped = Then(source, [&calls](int v) {
            ++calls;
            return std::to_string(v + 1);
        });
        EXPECT_EQ(mapped->isDone(), c.sourceDoneFirst);
        source->Complete(20);
        source->Complete(30);
        ASSERT_TRUE(mapped->isDone());
        EXPECT_EQ(mapped->result(), "21");
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(AsyncResultTest, MisuseIsAClearError) {
    auto op = AsyncResult<int>::Create();
    EXPECT_THROW(op->result(), std::logic_error);  // read before completion
    std::string error;
    std::thread worker([&] {
        try {
            op->Complete(1);
        } catch (const std::logic_error& e) {
            error = e.what();
        }
    });
    worker.join();
    EXPECT_EQ(error, "AsyncResult: completed off the main thread");
    EXPECT_FALSE(op->isDone());

    // Waiting for no operation ends the routine with a logged error, not a crash.
    std::vector<std::string> logs;
    VornTest::CaptureLog(logs);
    auto none = [](std::vector<std::string>* out) -> Routine {
        AsyncResultPtr<int> missing;
        int v = co_await missing;
        out->push_back(std::to_string(v));
    };
    host->StartRoutine(none(&seen));
    Frame();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(logs, std::vector<std::string>{"routine: routine: waits for no operation"});
}

}  // namespace
}  // namespace VornEngine
