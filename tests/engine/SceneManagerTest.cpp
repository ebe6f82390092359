// Scene loads: when a load replaces the scene, what it destroys and keeps, and what an unknown
// scene does.
#include "engine/SceneManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "tests/testkit/Journal.h"
#include "tests/testkit/LogCapture.h"

namespace VornEngine {
namespace {

// Journal words: "o.Start", "done" (an operation completed), "error:..." (logged), "|" between
// frames.
std::vector<std::string> journal;

// Work asked for between two calls is journaled ahead of the next bar, which lets the expected
// texts tell a request made between frames from its effect inside one.
void Frame() {
    journal.push_back("|");
    Engine::Get().Step(1.0f / 60);
}

std::string JournalText() {
    return VornTest::Joined(journal);
}

class Probe : public Component {
public:
    explicit Probe(std::string name) : name_(std::move(name)) {}
    // Tests use these to act from inside a callback, for example to load a scene during Update or
    // to destroy objects during teardown.
    std::function<void()> onUpdate, onDestroy;  // each runs once

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (auto fn = std::exchange(onUpdate, nullptr)) fn();
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        // Noted before the hook runs, so entries caused by the hook follow the event that caused
        // them.
        Note("OnDestroy");
        if (auto fn = std::exchange(onDestroy, nullptr)) fn();
    }

private:
    void Note(const char* event) { journal.push_back(name_ + "." + event); }
    std::string name_;
};

// Object and probe share a name, so one word serves both for Find and in the journal. Awake and
// OnEnable are noted before this returns, while Start waits for the next frame.
SceneObject* MakeProbed(const std::string& name, SceneObject* parent = nullptr) {
    auto* object = SceneObject::Create(name, parent);
    object->AddComponent<Probe>(name);
    return object;
}

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        journal.clear();
        // Captures errors and nothing else, so a test that cares about another log type has to
        // subscribe for itself.
        VornTest::CaptureLog(journal, {LogType::Error}, "error:");
        SceneManager::RegisterScene("next", [] { MakeProbed("n"); });
    }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(SceneManagerTest, RegisteredScenes) {
    EXPECT_TRUE(SceneManager::IsRegistered("next"));
    // Names are matched with their case.
    EXPECT_FALSE(SceneManager::IsRegistered("Next"));
    EXPECT_FALSE(SceneManager::IsRegistered(""));
    // A second registration replaces the builder.
    SceneManager::RegisterScene("next", [] { SceneObject::Create("second"); });
    SceneManager::LoadScene("next");
    Engine::Get().Step(0.1f);
    EXPECT_NE(SceneObject::Find("second"), nullptr);
    // Without "n" in the scene, the builder registered in SetUp was replaced and did not run
    // alongside the second one.
    EXPECT_EQ(SceneObject::Find("n"), nullptr);
}

struct LoadCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    bool async;
    bool fromUpdate;  // else asked between frames
    // The whole journal, beginning with the old probe's Awake and OnEnable, which are written
    // before the first frame.
    const char* expected;
};

class SceneLoad : public SceneManagerTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SceneLoad, ReplacesTheSceneAtTheEndOfTheFrame) {
    const LoadCase& c = GetParam();
    auto* old = MakeProbed("o");
    // Both paths return void. The same function serves both kinds of request, so the cases differ
    // only in when it is called.
    auto load = [&c] {
        if (!c.async) return SceneManager::LoadScene("next");
        auto op = SceneManager::LoadSceneAsync("next");
        EXPECT_FALSE(op->isDone());
        // Reading the progress inside the callback makes "done" prove that it has already reached
        // 1 when callbacks run.
        op->OnCompleted([op] { journal.push_back(op->progress() == 1.0f ? "done" : "done-early"); });
    };
    if (c.fromUpdate)
        old->GetComponent<Probe>()->onUpdate = load;
    else
        load();
    Frame();
    // Three frames cover both kinds. A sync load replaces the scene at the end of the first frame
    // and leaves two for the new scene; an async load does so at the end of the second and leaves
    // one.
    Frame();
    Frame();
    EXPECT_EQ(JournalText(), c.expected);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "next");
    // Stops the test on a wrong count, because the next line reads the first root. A count of 1
    // also shows that the old root is gone.
    ASSERT_EQ(SceneManager::GetActiveScene()->roots().size(), 1u);
    EXPECT_EQ(SceneManager::GetActiveScene()->roots()[0]->scene(), SceneManager::GetActiveScene());
}

INSTANTIATE_TEST_SUITE_P(
    Loads, SceneLoad,
    ::testing::Values(
        LoadCase{"SyncFromUpdate", false, true,
                 "o.Awake o.OnEnable | o.Start o.Update o.OnDisable o.OnDestroy n.Awake n.OnEnable"
                 " | n.Start n.Update | n.Update"},
        LoadCase{"SyncBetweenFrames", false, false,
                 "o.Awake o.OnEnable | o.Start o.Update o.OnDisable o.OnDestroy n.Awake n.OnEnable"
                 " | n.Start n.Update | n.Update"},
        LoadCase{"AsyncFromUpdate", true, true,
                 "o.Awake o.OnEnable | o.Start o.Update | o.Update o.OnDisable o.OnDestroy n.Awake n.OnEnable"
                 " done | n.Start n.Update"},
        LoadCase{"AsyncBetweenFrames", true, false,
                 "o.Awake o.OnEnable | o.Start o.Update | o.Update o.OnDisable o.OnDestroy n.Awake n.OnEnable"
                 " done | n.Start n.Update"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneManagerTest, LoadDestroysTheOldSceneAndKeepsTheKeptObjects) {
    auto* old = MakeProbed("old");
    MakeProbed("oldChild", old);
    auto* kept = MakeProbed("kept");
    MakeProbed("keptChild", kept);
    SceneObject::KeepAcrossLoads(kept);
    auto* notKept = MakeProbed("notKept", old);
    // The call has no effect on a child, so this object is expected to die with its parent.
    SceneObject::KeepAcrossLoads(notKept);  // only roots can be kept
    // Handles are taken while the objects live, since after the load they can be asked whether
    // their object still exists, which a raw pointer cannot tell.
    Handle<SceneObject> oldHandle(old), notKeptHandle(notKept), keptHandle(kept);
    Frame();
    journal.clear();

    SceneManager::LoadScene("next");
    // Teardown runs backwards and children go before their parent: "notKept", then "oldChild",
    // then "old". The new scene is built after that, so "n.Awake" follows the last OnDestroy.
    Frame();
    EXPECT_EQ(JournalText(),
              "| old.Update oldChild.Update notKept.Update kept.Update keptChild.Update"
              " notKept.OnDisable notKept.OnDestroy oldChild.OnDisable oldChild.OnDestroy"
              " old.OnDisable old.OnDestroy n.Awake n.OnEnable");
    EXPECT_FALSE(oldHandle);
    EXPECT_FALSE(notKeptHandle);
    ASSERT_TRUE(keptHandle);
    // A kept object moves to the persistent scene, taking its child along, which puts it out of
    // reach of later loads.
    EXPECT_EQ(kept->scene(), Engine::Get().persistentScene());
    EXPECT_EQ(SceneObject::Find("keptChild")->parent(), kept);

    // The kept objects go on running in the new scene and through further loads.
    SceneManager::LoadScene("next");
    journal.clear();
    Frame();
    EXPECT_EQ(JournalText(),
              "| n.Start n.Update kept.Update keptChild.Update n.OnDisable n.OnDestroy n.Awake n.OnEnable");
    EXPECT_TRUE(keptHandle);
}

TEST_F(SceneManagerTest, UnknownSceneLogsAnErrorAndKeepsTheScene) {
    auto* old = MakeProbed("old");
    Handle<SceneObject> oldHandle(old);
    SceneManager::LoadScene("nowhere");
    auto op = SceneManager::LoadSceneAsync("nowhere either");
    // The operation completes even though its scene is unknown; otherwise a routine waiting on it
    // would never resume.
    op->OnCompleted([] { journal.push_back("done"); });
    // The failures keep the timing of real loads: the sync error is logged at the end of the first
    // frame, the async one at the end of the second, just before "done".
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(
        JournalText(),
        "old.Awake old.OnEnable | old.Start old.Update"
        " error:Scene 'nowhere' couldn't be loaded because it is not registered"
        " | old.Update error:Scene 'nowhere either' couldn't be loaded because it is not registered done"
        " | old.Update");
    EXPECT_TRUE(oldHandle);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "");
}

TEST_F(SceneManagerTest, EveryCompletionCallbackRunsWhenOneThrows) {
    // The fixture does not capture exceptions, so this test adds its own subscription to see where
    // the throw falls between the callbacks.
    Log::Subscribe([](const std::string& message, const std::string&, LogType type) {
        if (type == LogType::Exception) journal.push_back("exception:" + message);
    });
    auto op = SceneManager::LoadSceneAsync("next");
    op->OnCompleted([] { journal.push_back("first"); });
    // Placed in the middle so that "last" can appear only if the loop over the callbacks survives
    // the throw.
    op->OnCompleted([] { throw std::runtime_error("bad"); });
    op->OnCompleted([] { journal.push_back("last"); });
    Frame();
    Frame();
    Frame();
    op->Complete();  // a second completion calls nobody
    EXPECT_EQ(JournalText(), "| | n.Awake n.OnEnable first exception:bad last | n.Start n.Update");
}

TEST_F(SceneManagerTest, DestroysAskedForWhileTheOldSceneIsTornDown) {
    auto* other = MakeProbed("other");
    auto* kept = MakeProbed("kept");
    SceneObject::KeepAcrossLoads(kept);
    auto* old = MakeProbed("old");
    // The old scene's roots go last first: "old" is torn down before "other".
    old->GetComponent<Probe>()->onDestroy = [old, other, kept] {
        Object::Destroy(old);
        Object::Destroy(other);
        Object::Destroy(kept);
    };
    Handle<SceneObject> keptHandle(kept);
    Frame();
    journal.clear();
    SceneManager::LoadScene("next");
    Frame();
    Frame();
    EXPECT_EQ(
        JournalText(),
        "| other.Update old.Update kept.Update old.OnDisable old.OnDestroy other.OnDisable other.OnDestroy"
        " n.Awake n.OnEnable kept.OnDisable kept.OnDestroy | n.Start n.Update");
    EXPECT_FALSE(keptHandle);
}

TEST_F(SceneManagerTest, ShutdownDestroysTheLoadedScenesBeforeItsHooks) {
    auto* scene = MakeProbed("scene");
    auto* kept = MakeProbed("kept");
    SceneObject::KeepAcrossLoads(kept);
    // Asks for a destroy of an object that the shutdown frees meanwhile.
    scene->GetComponent<Probe>()->onDestroy = [kept] { Object::Destroy(kept); };
    int hook = Engine::Get().AddShutdownHook([] { journal.push_back("hook"); });
    Frame();
    journal.clear();
    Engine::Get().Shutdown();
    Engine::Get().RemoveShutdownHook(hook);
    // A frame after the shutdown must leave nothing but its bar: the request for "kept" may not be
    // carried out on an object that is already freed.
    Frame();
    EXPECT_EQ(JournalText(), "scene.OnDisable scene.OnDestroy kept.OnDisable kept.OnDestroy hook |");
}

}  // namespace
}  // namespace VornEngine
