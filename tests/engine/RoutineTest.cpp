// Routines: waits for a frame, for game time and for an operation; stopping with their
// component; routines that start routines; faults inside a routine.
#include "engine/Routine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "tests/testkit/Journal.h"
#include "tests/testkit/LogCapture.h"

namespace VornEngine {
namespace {

// Components, routines and the captured log all write to this one list, so a single comparison
// checks their order against each other. SetUp empties it before each test.
std::vector<std::string> journal;

std::string JournalText() {
    return VornTest::Joined(journal);
}

// The bar goes in before the step, so what follows it belongs to that frame, and what comes before
// the first bar happened between frames. Tests that call Step or RunFrames directly get no bars.
void Frame(float dt = 1.0f / 60) {
    journal.push_back("|");
    Engine::Get().Step(dt);
}

class Host : public Component {
public:
    std::function<void()> onUpdate;  // runs once

protected:
    void Update() override {
        journal.push_back("Update");
        // The exchange empties onUpdate before the call, so the function runs once although Update
        // runs again in later frames, and it may set a new function without losing it.
        if (auto fn = std::exchange(onUpdate, nullptr)) fn();
    }
    void LateUpdate() override { journal.push_back("LateUpdate"); }
};

// Sets its flag when the routine's frame is destroyed: a stopped routine must let go of it.
struct FrameGuard {
    // Shared with the test, which reads the flag after the routine's frame, and this guard with
    // it, are gone.
    std::shared_ptr<bool> released;
    ~FrameGuard() { *released = true; }
};

// The name is taken by value because a coroutine keeps its parameters in its frame; a reference to
// the caller's temporary would dangle after the first wait. A count of 2 gives "r0" at the start,
// "r1" after the first wait and "r-end" after the second.
Routine Frames(std::string name, int count) {
    for (int i = 0; i < count; ++i) {
        journal.push_back(name + std::to_string(i));
        co_await NextFrame{};
    }
    journal.push_back(name + "-end");
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        journal.clear();
        // Warnings, errors and exceptions land in the journal with a "log:" prefix, so an
        // unexpected one breaks a test that compares the whole text.
        VornTest::CaptureLog(journal, {LogType::Error, LogType::Assert, LogType::Warning, LogType::Exception},
                             "log:");
        object = SceneObject::Create("host");
        host = object->AddComponent<Host>();
    }
    void TearDown() override { Engine::Reset(); }
    SceneObject* object = nullptr;
    Host* host = nullptr;
};

TEST_F(RoutineTest, WaitsOneFrameBetweenUpdateAndLateUpdate) {
    // StartRoutine runs the routine up to its first wait before it returns, which is why "r0"
    // stands before the first bar. The id is not 0 because the routine is still waiting.
    EXPECT_NE(host->StartRoutine(Frames("r", 2)), 0);
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(JournalText(), "r0 | Update r1 LateUpdate | Update r-end LateUpdate | Update LateUpdate");

    // Started during Update: its first wait ends in the next frame, not in this frame's pass.
    journal.clear();
    host->onUpdate = [this] { host->StartRoutine(Frames("s", 1)); };
    Frame();
    Frame();
    EXPECT_EQ(JournalText(), "| Update s0 LateUpdate | Update s-end LateUpdate");
}

TEST_F(RoutineTest, RoutineWithoutWaitsRunsAtOnce) {
    // With a count of 0 the loop is skipped and the routine ends inside StartRoutine. Nothing is
    // left to stop, so the id is 0.
    EXPECT_EQ(host->StartRoutine(Frames("r", 0)), 0);
    EXPECT_EQ(JournalText(), "r-end");
}

// The results go out through pointers, so the caller's variables must outlive the wait. Both
// values are read after the resume and so describe the frame that ended the wait.
Routine Sleep(float seconds, int64_t* resumedFrame, double* resumedTime) {
    co_await WaitSeconds{seconds};
    *resumedFrame = Engine::Get().frameCount();
    *resumedTime = Engine::Get().time();
}

TEST_F(RoutineTest, WaitsSecondsOfGameTime) {
    struct Case {
        // The expected frame is the wait divided by the frame time, rounded up, and at least 1:
        // 0.9 s in steps of 0.25 s is 3.6 and so frame 4, while a wait of 0 s still ends in frame
        // 1.
        const char* name;
        int framesBefore;  // frames stepped before the routine starts
        float dt;
        float seconds;
        int64_t resumesInFrame;  // counted from the routine's start
    } cases[] = {
        {"ExactSteps", 0, 0.25f, 1.0f, 4},
        {"BetweenSteps", 0, 0.25f, 0.9f, 4},
        {"OneLongFrame", 0, 2.0f, 1.0f, 1},
        {"Zero", 0, 0.5f, 0.0f, 1},
        {"StartedLater", 3, 0.125f, 0.5f, 4},
        {"ManySmallFrames", 0, 1.0f / 64, 0.5f, 32},
        // Float frame times summed in double: three frames of 0.1 s are 0.3 s, not a frame more.
        {"TenthsOfASecond", 0, 0.1f, 0.3f, 3},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        host = SceneObject::Create("host")->AddComponent<Host>();
        for (int i = 0; i < c.framesBefore; ++i) Engine::Get().Step(c.dt);
        int64_t frame = -1;
        double time = -1;
        // Taken after the earlier frames, so the checks below compare differences and
        // "StartedLater" expects 4 frames for 0.5 s at 0.125 s, whatever ran before.
        int64_t start = Engine::Get().frameCount();
        double startTime = Engine::Get().time();
        host->StartRoutine(Sleep(c.seconds, &frame, &time));
        // Stops one frame short of the expected one. When that is frame 1 the loop does nothing,
        // and the check then proves that StartRoutine itself does not run past the wait.
        for (int i = 1; i < c.resumesInFrame; ++i) Engine::Get().Step(c.dt);
        EXPECT_EQ(frame, -1) << "resumed before its time";
        Engine::Get().Step(c.dt);
        EXPECT_EQ(frame - start, c.resumesInFrame);
        // The margin is needed for rounding: three times 0.1f in double is about 0.3000000045, a
        // little less than 0.3f, which is about 0.3000000119.
        EXPECT_GE(time - startTime, c.seconds - 1e-6);
    }
}

// Holding the pointer by value keeps the operation alive in the routine's frame for as long as the
// routine waits on it.
Routine Await(AsyncOperationPtr op, std::string name) {
    journal.push_back(name + "-wait");
    co_await op;
    journal.push_back(name + "-done");
}

TEST_F(RoutineTest, WaitsForAnOperation) {
    auto op = std::make_shared<AsyncOperation>();
    host->StartRoutine(Await(op, "a"));
    Frame();
    Frame();
    // Completing between frames does not resume the routine on the spot: "a-done" appears after
    // the Update of the next frame.
    op->Complete();
    Frame();
    Frame();
    // Completed during this frame's Update: resumes in the same frame's routine pass.
    auto later = std::make_shared<AsyncOperation>();
    host->StartRoutine(Await(later, "b"));
    host->onUpdate = [later] { later->Complete(); };
    Frame();
    // Already done, or no operation at all: no wait.
    host->StartRoutine(Await(later, "c"));
    // A null operation counts as finished, so "d-wait" and "d-done" are both written before
    // StartRoutine returns.
    host->StartRoutine(Await(nullptr, "d"));
    EXPECT_EQ(JournalText(),
              "a-wait | Update LateUpdate | Update LateUpdate | Update a-done LateUpdate | Update LateUpdate"
              " b-wait | Update b-done LateUpdate c-wait c-done d-wait d-done");
}

TEST_F(RoutineTest, WaitsForASceneLoadFromAKeptObject) {
    SceneManager::RegisterScene("next", [] { SceneObject::Create("built"); });
    // Without this the load would destroy the host along with the old scene, and its routine would
    // stop before it could write "load-done".
    SceneObject::KeepAcrossLoads(object);
    host->StartRoutine(Await(SceneManager::LoadSceneAsync("next"), "load"));
    auto loaded = [] { return std::find(journal.begin(), journal.end(), "load-done") != journal.end(); };
    ASSERT_TRUE(Engine::Get().RunUntil(loaded, 10));
    EXPECT_NE(SceneObject::Find("built"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "next");
}

// The loop has no exit, so the flag can be set only by destroying the frame or by an exception
// from `first`. The counter leaves out the initial run and counts resumes.
Routine Guarded(std::shared_ptr<bool> released, std::function<void()> first, int* resumes) {
    // Built before `first` runs, so the release is noticed even when `first` stops the routine
    // ahead of its first wait.
    FrameGuard guard{std::move(released)};
    if (first) first();
    for (;;) {
        co_await NextFrame{};
        ++*resumes;
    }
}

TEST_F(RoutineTest, StopsWithItsComponent) {
    struct Case {
        const char* name;
        // Runs inside the routine before its first wait, or (when null) `stop` runs between frames.
        std::function<void(SceneObject*, Host*)> inside;
        std::function<void(SceneObject*, Host*, RoutineId)> stop;
        // Counted from the moment of the stop, since the loop below sets the counter back to 0
        // right after it.
        int resumesAfterStop;
    } cases[] = {
        {"Disabled", nullptr, [](auto*, Host* h, RoutineId) { h->SetEnabled(false); }, 0},
        {"ObjectDeactivated", nullptr, [](SceneObject* o, auto*, RoutineId) { o->SetActive(false); }, 0},
        {"ParentDeactivated", nullptr,
         [](SceneObject* o, auto*, RoutineId) { o->parent()->SetActive(false); }, 0},
        // A deferred destroy lets the component live out the frame.
        {"ComponentDestroyed", nullptr, [](auto*, Host* h, RoutineId) { Object::Destroy(h); }, 1},
        {"ObjectDestroyed", nullptr, [](SceneObject* o, auto*, RoutineId) { Object::Destroy(o); }, 1},
        {"ObjectDestroyedImmediately", nullptr,
         [](SceneObject* o, auto*, RoutineId) { Object::DestroyAtOnce(o); }, 0},
        {"Stopped", nullptr, [](auto*, Host* h, RoutineId id) { h->StopRoutine(id); }, 0},
        {"AllStopped", nullptr, [](auto*, Host* h, RoutineId) { h->StopAllRoutines(); }, 0},
        {"DisablesItsOwnComponentFirst", [](auto*, Host* h) { h->SetEnabled(false); }, nullptr, 0},
        {"DestroysItsOwnObjectFirst", [](SceneObject* o, auto*) { Object::DestroyAtOnce(o); }, nullptr, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        // The extra level exists for "ParentDeactivated", where the host is switched off through
        // its parent and not directly.
        auto* parent = SceneObject::Create("parent");
        auto* o = SceneObject::Create("host", parent);
        auto* h = o->AddComponent<Host>();
        auto released = std::make_shared<bool>(false);
        int resumes = 0;
        std::function<void()> first;
        // The `inside` cases stop the routine while it is running. A coroutine may be destroyed
        // only while suspended, so its frame has to last until it reaches its co_await, even when
        // its component is already gone.
        if (c.inside) first = [&c, o, h] { c.inside(o, h); };
        RoutineId id = h->StartRoutine(Guarded(released, first, &resumes));
        if (c.stop) {
            // One normal frame first shows that the routine was alive and resuming; otherwise a
            // count of 0 after the stop would prove nothing.
            Engine::Get().Step(0.1f);
            ASSERT_EQ(resumes, 1);
            c.stop(o, h, id);
            resumes = 0;
        }
        Engine::Get().RunFrames(3, 0.1f);
        EXPECT_EQ(resumes, c.resumesAfterStop);
        EXPECT_TRUE(*released);
        // Making one side a std::string compares the text; two plain char pointers would compare
        // addresses. The component may be used here because this case destroys nothing.
        if (c.name == std::string("Disabled")) {
            h->SetEnabled(true);  // re-enabling does not bring a routine back
            Engine::Get().RunFrames(2, 0.1f);
            EXPECT_EQ(resumes, 0);
        }
    }
}

// Notes, when the routine's frame goes, whether its component is still in memory: the frame
// may hold pointers to it.
struct Verdict {
    bool released = false;
    bool ownerInMemory = false;
};
struct OwnerWatch {
    // A weak pointer watches without owning. A shared one would keep the lifeline alive by itself,
    // and the check would then pass in every case.
    std::weak_ptr<Lifeline> owner;
    Verdict* verdict;
    // The owner is tested at the very moment the frame goes. Looking after the frames have run
    // would say nothing about which of the two went first.
    ~OwnerWatch() { *verdict = {true, !owner.expired()}; }
};

Routine Watched(Component* owner, Verdict* verdict) {
    OwnerWatch watch{owner->lifeline(), verdict};
    for (;;) co_await NextFrame{};
}

TEST_F(RoutineTest, StoppedRoutineLetsGoBeforeItsComponentIsFreed) {
    struct Case {
        const char* name;
        std::function<void(SceneObject*, Host*)> stop;
    } cases[] = {
        {"ComponentDestroyed", [](auto*, Host* h) { Object::Destroy(h); }},
        {"ObjectDestroyed", [](SceneObject* o, auto*) { Object::Destroy(o); }},
        {"ObjectDestroyedImmediately", [](SceneObject* o, auto*) { Object::DestroyAtOnce(o); }},
        {"SceneReplaced", [](auto*, auto*) { SceneManager::LoadScene("next"); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        // Registered after the reset and with an empty builder, because "SceneReplaced" needs a
        // known scene to load but nothing in it.
        SceneManager::RegisterScene("next", [] {});
        auto* o = SceneObject::Create("host");
        auto* h = o->AddComponent<Host>();
        Verdict verdict;
        h->StartRoutine(Watched(h, &verdict));
        Engine::Get().Step(0.1f);
        c.stop(o, h);
        // The deferred destroys and the scene load take effect while frames run, so the verdict is
        // read after two of them.
        Engine::Get().RunFrames(2, 0.1f);
        EXPECT_TRUE(verdict.released);
        EXPECT_TRUE(verdict.ownerInMemory);
    }
}

// Starts a routine on `host` when the frame that holds it goes.
struct StartsOnRelease {
    Host* host;
    // Calls StartRoutine from a destructor, so a new routine is added while the engine is still
    // letting go of a stopped one.
    ~StartsOnRelease() { host->StartRoutine(Frames("after", 1)); }
};

Routine StartingOnRelease(Host* host) {
    StartsOnRelease starter{host};
    for (;;) co_await NextFrame{};
}

TEST_F(RoutineTest, StoppedRoutineStartsAnotherAsItGoes) {
    auto* other = SceneObject::Create("other")->AddComponent<Host>();
    RoutineId stopped = host->StartRoutine(StartingOnRelease(other));
    host->StartRoutine(Frames("live", 2));
    Engine::Get().Step(0.1f);
    // Stopping does not destroy the frame here. The release comes in the next routine pass, after
    // "live-end", which is why "after0" survives the clear below and "after-end" follows one frame
    // later.
    host->StopRoutine(stopped);
    journal.clear();
    Engine::Get().RunFrames(2, 0.1f);
    EXPECT_EQ(
        JournalText(),
        "Update Update live-end after0 LateUpdate LateUpdate Update Update after-end LateUpdate LateUpdate");
}

TEST_F(RoutineTest, StopOneRoutineLeavesTheOthers) {
    RoutineId a = host->StartRoutine(Frames("a", 3));
    host->StartRoutine(Frames("b", 2));
    auto* other = SceneObject::Create("other")->AddComponent<Host>();
    other->StartRoutine(Frames("c", 1));
    host->StopRoutine(a);
    host->StopRoutine(a);  // twice is harmless
    host->StopRoutine(12345);
    // Drops "a0", "b0" and "c0", written when the routines started. With "a" stopped, the first
    // frame must give "b1" and "c-end" and the second "b-end".
    journal.clear();
    Engine::Get().RunFrames(3, 0.1f);
    EXPECT_EQ(JournalText(),
              "Update Update b1 c-end LateUpdate LateUpdate Update Update b-end LateUpdate LateUpdate"
              " Update Update LateUpdate LateUpdate");
}

TEST_F(RoutineTest, CannotStartOnAnInactiveComponent) {
    host->SetEnabled(false);
    auto released = std::make_shared<bool>(false);
    int resumes = 0;
    EXPECT_EQ(host->StartRoutine(Guarded(released, nullptr, &resumes)), 0);
    // The count falls back to 1 once the copy held by the routine's frame is gone. Unlike the
    // flag, this works even if the guard was never built.
    EXPECT_EQ(released.use_count(), 1);  // the routine's frame is gone
    EXPECT_EQ(JournalText(), "log:a routine cannot start on an inactive component");
}

Routine Parent(Host* host, Host* elsewhere) {
    journal.push_back("p0");
    co_await NextFrame{};
    journal.push_back("p1");
    // Starts routines while the engine is going through its routine pass. "c0" and "e0" must come
    // between "p1" and "p2", since both run at once up to their first wait.
    host->StartRoutine(Frames("c", 1));
    elsewhere->StartRoutine(Frames("e", 1));
    journal.push_back("p2");
    co_await NextFrame{};
    journal.push_back("p-end");
}

TEST_F(RoutineTest, RoutineStartsAnother) {
    auto* elsewhere = SceneObject::Create("elsewhere")->AddComponent<Host>();
    host->StartRoutine(Parent(host, elsewhere));
    Engine::Get().RunFrames(3, 0.1f);
    // A routine started in the routine pass runs to its first wait at once and resumes only in
    // the next frame.
    EXPECT_EQ(JournalText(),
              "p0 Update Update p1 c0 e0 p2 LateUpdate LateUpdate Update Update p-end c-end e-end LateUpdate"
              " LateUpdate Update Update LateUpdate LateUpdate");

    // The started routine belongs to its own component and stops with it.
    journal.clear();
    host->StartRoutine(Parent(host, elsewhere));
    Engine::Get().Step(0.1f);
    // Stops the parent routine and "c", which belong to this component, while "e" still finishes
    // on the other one. From here each frame has one Update, not two.
    host->SetEnabled(false);
    Engine::Get().RunFrames(2, 0.1f);
    EXPECT_EQ(JournalText(),
              "p0 Update Update p1 c0 e0 p2 LateUpdate LateUpdate Update e-end LateUpdate Update LateUpdate");
}

Routine Failing(int* resumes) {
    // The wait moves the throw into a later routine pass; without it the exception would come up
    // while StartRoutine is running.
    co_await NextFrame{};
    ++*resumes;
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEnds) {
    int resumes = 0;
    host->StartRoutine(Failing(&resumes));
    // Started second, so its turn comes after the throw: "other1" behind the log entry shows that
    // the pass goes on to the remaining routines.
    host->StartRoutine(Frames("other", 2));
    journal.clear();
    Engine::Get().RunFrames(3, 0.1f);
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(JournalText(),
              "Update log:routine: boom other1 LateUpdate Update other-end LateUpdate Update LateUpdate");
}

}  // namespace
}  // namespace VornEngine
