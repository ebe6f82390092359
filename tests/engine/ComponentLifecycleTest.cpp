// Component lifecycle: the order of the engine's callbacks across activation, enabling,
// destruction and faults in user code; component look-ups; handles to destroyed objects.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace VornEngine {
namespace {

// Records what happens as words: "a.Start", "exception:a.Update", "|" between frames.
struct Lab {
    // Frame, the probes and the log subscriber all append here, so the order of the words is the
    // order in which things happened.
    std::vector<std::string> journal;

    // The bar goes in before the step, so the words after it belong to that frame, and words
    // before the first bar come from set-up.
    void Frame() {
        journal.push_back("|");
        Engine::Get().Step(1.0f / 60);
    }
    std::string Text() const {
        std::string out;
        // No recorded word is empty, so an empty result means the first word, which takes no space
        // before it.
        for (auto& word : journal) out += (out.empty() ? "" : " ") + word;
        return out;
    }
};

// Notes every callback; throws from the events in `throwing`; runs a one-shot action after
// the next occurrence of an event.
class Probe : public Component {
public:
    // The probe keeps a reference to the lab, so the lab must outlive every callback the probe can
    // still receive.
    Probe(Lab& lab, std::string name, std::set<std::string> throwing = {})
        : lab_(lab), name_(std::move(name)), throwing_(std::move(throwing)) {}
    // Holds one action per event: a second call for the same event before it fires replaces the
    // first.
    void Once(const std::string& event, std::function<void()> action) { once_[event] = std::move(action); }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Works in a fixed order: record the event, run the pending action, then throw. Whatever the
    // action triggers therefore appears in the journal after the event that caused it.
    void Note(const std::string& event) {
        lab_.journal.push_back(name_ + "." + event);
        if (auto it = once_.find(event); it != once_.end()) {
            // The action is moved out and its entry erased before the call, because the action may
            // bring the same event about again or destroy this probe. A nested occurrence then
            // finds nothing to run, and the iterator is not used afterwards.
            auto action = std::move(it->second);
            once_.erase(it);
            action();
        }
        // This reads a member after the action has run, so a probe destroyed by its own action
        // must keep its memory until the callback returns. The message repeats the event's name,
        // so the log adds "exception:a.Update" right behind "a.Update".
        if (throwing_.count(event)) throw std::runtime_error(name_ + "." + event);
    }
    Lab& lab_;
    std::string name_;
    std::set<std::string> throwing_;
    std::map<std::string, std::function<void()>> once_;
};

// Members are public because the scenario lambdas, which are not members, call Add through a
// reference to the fixture.
class ComponentLifecycle : public ::testing::Test {
public:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        // Log messages enter the same journal as the callbacks, which lets a scenario check when
        // an exception was reported as well as that it was.
        Log::Subscribe([this](const std::string& message, const std::string&, LogType type) {
            lab.journal.push_back(std::string(Log::TypeName(type)) + ":" + message);
        });
    }
    // The fixture's lab still exists at this point, so callbacks set off by the reset have a
    // journal to write to.
    void TearDown() override { Engine::Reset(); }
    Probe* Add(SceneObject* object, const std::string& name, std::set<std::string> throwing = {}) {
        // The arguments after the type go on to Probe's constructor, with the lab passed as a
        // reference to the fixture's own.
        return object->AddComponent<Probe>(lab, name, std::move(throwing));
    }
    Lab lab;
};

struct Scenario {
    const char* name;
    std::function<void(ComponentLifecycle&, Lab&)> run;
    // The complete journal, so a missing, repeated or misplaced callback fails the scenario, as
    // does an unexpected log message.
    const char* expected;
};

class LifecycleScenario : public ComponentLifecycle, public ::testing::WithParamInterface<Scenario> {};

TEST_P(LifecycleScenario, CallsInOrder) {
    GetParam().run(*this, lab);
    EXPECT_EQ(lab.Text(), GetParam().expected);
}

// A bar at the end of an expected text, or two in a row, stands for a frame in which no callback
// ran; several scenarios add such a frame to show that nothing follows a teardown.
const Scenario kScenarios[] = {
    {"AddedToActiveObject",
     [](auto& t, Lab& lab) {
         auto* go = SceneObject::Create("go");
         t.Add(go, "a");
         lab.Frame();
         lab.Frame();
         // Destroy is deferred: the component still gets the whole next frame, and its teardown
         // comes after LateUpdate.
         Object::Destroy(go);
         lab.Frame();
         lab.Frame();
     },
     "a.Awake a.OnEnable | a.Start a.Update a.LateUpdate | a.Update a.LateUpdate"
     " | a.Update a.LateUpdate a.OnDisable a.OnDestroy |"},
    {"AddedToInactiveObjectThenActivated",
     [](auto& t, Lab& lab) {
         auto* go = SceneObject::Create("go");
         // Nothing wakes while the object is inactive. Awake and OnEnable then come from
         // SetActive(true) itself, before the next bar, and only Start waits for the frame.
         go->SetActive(false);
         t.Add(go, "a");
         lab.Frame();
         go->SetActive(true);
         lab.Frame();
     },
     "| a.Awake a.OnEnable | a.Start a.Update a.LateUpdate"},
    {"DisabledBeforeItsObjectIsActivated",
     [](auto& t, Lab& lab) {
         auto* go = SceneObject::Create("go");
         go->SetActive(false);
         auto* a = t.Add(go, "a");
         // Activation wakes a disabled component but does not enable it, so Awake stands alone.
         // There is no OnDisable here either, because OnEnable has not run yet.
         a->SetEnabled(false);
         go->SetActive(true);
         lab.Frame();
         a->SetEnabled(true);
         lab.Frame();
     },
     "a.Awake | a.OnEnable | a.Start a.Update a.LateUpdate"},
    {"AwakeDeactivatesItsObject",
     [](auto& t, Lab& lab) {
         auto* go = SceneObject::Create("go");
         go->SetActive(false);
         // The object is inactive again by the time Awake returns, so OnEnable must be withheld.
         // The second activation brings OnEnable without repeating Awake.
         t.Add(go, "a")->Once("Awake", [go] { go->SetActive(false); });
         go->SetActive(true);
         lab.Frame();
         go->SetActive(true);
         lab.Frame();
     },
     "a.Awake | a.OnEnable | a.Start a.Update a.LateUpdate"},
    {"DisabledAndReEnabled",
     [](auto& t, Lab& lab) {
         auto* a = t.Add(SceneObject::Create("go"), "a");
         lab.Frame();
         a->SetEnabled(false);
         lab.Frame();
         // Enabling again repeats OnEnable but not Start, which runs once in a component's life.
         a->SetEnabled(true);
         lab.Frame();
     },
     "a.Awake a.OnEnable | a.Start a.Update a.LateUpdate a.OnDisable | a.OnEnable | a.Update a.LateUpdate"},
    {"DisabledBeforeItsFirstFrameStartsOnceReEnabled",
     [](auto& t, Lab& lab) {
         auto* a = t.Add(SceneObject::Create("go"), "a");
         // Start is still owed when the component is disabled, and is paid in the first frame that
         // finds it enabled.
         a->SetEnabled(false);
         lab.Frame();
         a->SetEnabled(true);
         lab.Frame();
     },
     "a.Awake a.OnEnable a.OnDisable | a.OnEnable | a.Start a.Update a.LateUpdate"},
    {"ParentDeactivatedAndReactivated",
     [](auto& t, Lab& lab) {
         auto* parent = SceneObject::Create("p");
         auto* off = SceneObject::Create("off", parent);
         off->SetActive(false);
         t.Add(SceneObject::Create("c", parent), "a");
         t.Add(off, "b");  // its own flag keeps it inactive throughout
         lab.Frame();
         // The parent's change reaches "a" at once, between the frames. When the parent returns,
         // "off" still has its own flag cleared, so no word of "b" may appear.
         parent->SetActive(false);
         lab.Frame();
         parent->SetActive(true);
         lab.Frame();
     },
     "a.Awake a.OnEnable | a.Start a.Update a.LateUpdate a.OnDisable | a.OnEnable | a.Update a.LateUpdate"},
    {"MovedUnderAnInactiveParent",
     [](auto& t, Lab& lab) {
         auto* parent = SceneObject::Create("p");
         parent->SetActive(false);
         auto* go = SceneObject::Create("go");
         t.Add(go, "a");
         lab.Frame();
         // Moving below an inactive parent counts as deactivation: OnDisable comes from SetParent,
         // and the following frame is empty.
         go->transform().SetParent(&parent->transform());
         lab.Frame();
     },
     "a.Awake a.OnEnable | a.Start a.Update a.LateUpdate a.OnDisable |"},
    {"DisabledDuringUpdateOfAnother",
     [](auto& t, Lab& lab) {
         auto* a = t.Add(SceneObject::Create("one"), "a");
         auto* b = t.Add(SceneObject::Create("two"), "b");
         // All Start calls precede the first Update, so "b" has already started. It then loses
         // both Update and LateUpdate of the same frame.
         a->Once("Update", [b] { b->SetEnabled(false); });
         lab.Frame();
     },
     "a.Awake a.OnEnable b.Awake b.OnEnable | a.Start b.Start a.Update b.OnDisable a.LateUpdate"},
    {"DestroyedDuringUpdateOfAnother",
     [](auto& t, Lab& lab) {
         auto* a = t.Add(SceneObject::Create("one"), "a");
         auto* two = SceneObject::Create("two");
         t.Add(two, "b");
         // In contrast to disabling, a deferred destroy leaves "b" its Update and LateUpdate in
         // this frame; the teardown waits until every LateUpdate is done.
         a->Once("Update", [two] { Object::Destroy(two); });
         lab.Frame();
         lab.Frame();
     },
     "a.Awake a.OnEnable b.Awake b.OnEnable | a.Start b.Start a.Update b.Update a.LateUpdate b.LateUpdate"
     " b.OnDisable b.OnDestroy | a.Update a.LateUpdate"},
    {"DestroyedImmediatelyDuringUpdateOfAnother",
     [](auto& t, Lab& lab) {
         auto* a = t.Add(SceneObject::Create("one"), "a");
         auto* two = SceneObject::Create("two");
         t.Add(two, "b");
         // The teardown of "b" runs inside a.Update, while the engine is still going through the
         // components, and the pass must then skip "b".
         a->Once("Update", [two] { Object::DestroyAtOnce(two); });
         lab.Frame();
         lab.Frame();
     },
     "a.Awake a.OnEnable b.Awake b.OnEnable | a.Start b.Start a.Update b.OnDisable b.OnDestroy a.LateUpdate"
     " | a.Update a.LateUpdate"},
    {"DestroyingAnObjectDestroysItsChildren",
     [](auto& t, Lab& lab) {
         auto* parent = SceneObject::Create("p");
         auto* child = SceneObject::Create("c", parent);
         t.Add(parent, "a");
         t.Add(child, "b");
         t.Add(SceneObject::Create("g", child), "d");
         // Teardown runs from the deepest object upwards, d, b, a, the reverse of the order in
         // which they woke.
         Object::Destroy(parent);
         lab.Frame();
         lab.Frame();
     },
     "a.Awake a.OnEnable b.Awake b.OnEnable d.Awake d.OnEnable"
     " | a.Start b.Start d.Start a.Update b.Update d.Update a.LateUpdate b.LateUpdate d.LateUpdate"
     " d.OnDisable d.OnDestroy b.OnDisable b.OnDestroy a.OnDisable a.OnDestroy |"},
    {"ChildTearingDownItsParentImmediately",
     [](auto& t, Lab& lab) {
         auto* parent = SceneObject::Create("p");
         auto* child = SceneObject::Create("c", parent);
         t.Add(parent, "a");
         // The parent's teardown starts while the child is inside its own OnDestroy. It must not
         // call the child's callbacks again, and goes straight on to those of "a".
         t.Add(child, "b")->Once("OnDestroy", [parent] { Object::DestroyAtOnce(parent); });
         Object::DestroyAtOnce(child);
         lab.Frame();
     },
     "a.Awake a.OnEnable b.Awake b.OnEnable b.OnDisable b.OnDestroy a.OnDisable a.OnDestroy |"},
    {"DestroysItsOwnObjectImmediatelyDuringUpdate",
     [](auto& t, Lab& lab) {
         auto* go = SceneObject::Create("go");
         // The callbacks of "a" run while a.Update is still on the stack. "b" shares the object,
         // so it is torn down before its first Update.
         t.Add(go, "a")->Once("Update", [go] { Object::DestroyAtOnce(go); });
         t.Add(go, "b");
         lab.Frame();
         lab.Frame();
     },
     "a.Awake a.OnEnable b.Awake b.OnEnable | a.Start b.Start a.Update a.OnDisable a.OnDestroy"
     " b.OnDisable b.OnDestroy |"},
    // Destroyed again from its own teardown: each callback still runs once.
    {"OnDisableDestroysItsObjectAtOnce",
     [](auto& t, Lab& lab) {
         auto* go = SceneObject::Create("go");
         auto* a = t.Add(go, "a");
         // The end-of-frame teardown of "a" is interrupted after OnDisable: the nested call tears
         // down "b" completely, and only then does "a" get its OnDestroy.
         a->Once("OnDisable", [go] { Object::DestroyAtOnce(go); });
         t.Add(go, "b");
         Object::Destroy(a);
         lab.Frame();
     },
     "a.Awake a.OnEnable b.Awake b.OnEnable | a.Start b.Start a.Update b.Update a.LateUpdate b.LateUpdate"
     " a.OnDisable b.OnDisable b.OnDestroy a.OnDestroy"},
    {"OnDestroyDestroysItselfAtOnce",
     [](auto& t, Lab& lab) {
         auto* a = t.Add(SceneObject::Create("go"), "a");
         // The nested call meets a component already in teardown and must add no further callback.
         a->Once("OnDestroy", [a] { Object::DestroyAtOnce(a); });
         Object::DestroyAtOnce(a);
         lab.Frame();
     },
     "a.Awake a.OnEnable a.OnDisable a.OnDestroy |"},
    // Deactivation walks every component and child even when one of them goes meanwhile.
    {"OnDisableDestroysItsComponentWhileTheObjectIsDeactivated",
     [](auto& t, Lab& lab) {
         auto* go = SceneObject::Create("go");
         auto* a = t.Add(go, "a");
         // The component leaves its object while the object's components are being walked. A plain
         // index into the shrinking list would jump over "b". "b" and "c" get no OnDestroy, as
         // their object is only deactivated.
         a->Once("OnDisable", [a] { Object::DestroyAtOnce(a); });
         t.Add(go, "b");
         t.Add(go, "c");
         go->SetActive(false);
         lab.Frame();
     },
     "a.Awake a.OnEnable b.Awake b.OnEnable c.Awake c.OnEnable a.OnDisable a.OnDestroy b.OnDisable"
     " c.OnDisable |"},
    {"OnDisableDestroysItsChildWhileTheParentIsDeactivated",
     [](auto& t, Lab& lab) {
         auto* parent = SceneObject::Create("p");
         auto* first = SceneObject::Create("first", parent);
         // The same hazard one level up: the list of children shrinks during the walk, and
         // "second" must still be reached.
         t.Add(first, "a")->Once("OnDisable", [first] { Object::DestroyAtOnce(first); });
         t.Add(SceneObject::Create("second", parent), "b");
         parent->SetActive(false);
         lab.Frame();
     },
     "a.Awake a.OnEnable b.Awake b.OnEnable a.OnDisable a.OnDestroy b.OnDisable |"},
    // Added to a destroyed object, or made under one: freed with it, so never woken.
    {"AddedToADestroyedObject",
     [](auto& t, Lab& lab) {
         auto* dead = SceneObject::Create("dead");
         Object::DestroyAtOnce(dead);
         // The object is used here after its destruction, so its memory must last at least until
         // the next frame.
         t.Add(dead, "a");
         t.Add(SceneObject::Create("child", dead), "b");
         lab.Frame();
     },
     "|"},
    {"ComponentDestroyedAloneLeavesItsObject",
     [](auto& t, Lab& lab) {
         auto* go = SceneObject::Create("go");
         auto* a = t.Add(go, "a");
         t.Add(go, "b");
         lab.Frame();
         // Only the component goes: "b" on the same object carries on alone in the last frame.
         Object::Destroy(a);
         lab.Frame();
         lab.Frame();
     },
     "a.Awake a.OnEnable b.Awake b.OnEnable | a.Start b.Start a.Update b.Update a.LateUpdate b.LateUpdate"
     " | a.Update b.Update a.LateUpdate b.LateUpdate a.OnDisable a.OnDestroy | b.Update b.LateUpdate"},
    {"DisabledComponentIsDestroyedWithoutOnDisable",
     [](auto& t, Lab& lab) {
         auto* go = SceneObject::Create("go");
         // OnDisable has already been given and is not repeated at destruction, while OnDestroy
         // still comes because the component was awake. Being disabled, it also never starts.
         t.Add(go, "a")->SetEnabled(false);
         Object::Destroy(go);
         lab.Frame();
     },
     "a.Awake a.OnEnable a.OnDisable | a.OnDestroy"},
    {"NeverActiveComponentGetsNoOnDestroy",
     [](auto& t, Lab& lab) {
         auto* go = SceneObject::Create("go");
         go->SetActive(false);
         t.Add(go, "a");
         // OnDestroy is the counterpart of Awake, so a component that never woke goes without it.
         Object::Destroy(go);
         lab.Frame();
     },
     "|"},
    {"AddedDuringUpdateStartsNextFrame",
     [](auto& t, Lab& lab) {
         auto* go = SceneObject::Create("go");
         auto* a = t.Add(go, "a");
         // Awake and OnEnable run inside the call that adds "b", but Start waits for the next
         // frame. Until then "b" gets no LateUpdate either, although that phase is still to come.
         a->Once("Update", [&t, go] { t.Add(go, "b"); });
         lab.Frame();
         lab.Frame();
     },
     "a.Awake a.OnEnable | a.Start a.Update b.Awake b.OnEnable a.LateUpdate"
     " | b.Start a.Update b.Update a.LateUpdate b.LateUpdate"},
    {"ThrowingCallbacksAreLoggedAndTheOthersStillRun",
     [](auto& t, Lab& lab) {
         auto* go = SceneObject::Create("go");
         // A throwing Awake does not stop OnEnable or Start, a throwing Start counts as done and
         // is not tried again, and a throwing OnDisable does not hold back OnDestroy. "b" never
         // loses a call.
         t.Add(go, "a", {"Awake", "Start", "Update", "OnDisable", "OnDestroy"});
         t.Add(go, "b");
         lab.Frame();
         lab.Frame();
         Object::Destroy(go);
         lab.Frame();
     },
     "a.Awake exception:a.Awake a.OnEnable b.Awake b.OnEnable"
     " | a.Start exception:a.Start b.Start a.Update exception:a.Update b.Update a.LateUpdate b.LateUpdate"
     " | a.Update exception:a.Update b.Update a.LateUpdate b.LateUpdate"
     " | a.Update exception:a.Update b.Update a.LateUpdate b.LateUpdate"
     " a.OnDisable exception:a.OnDisable a.OnDestroy exception:a.OnDestroy b.OnDisable b.OnDestroy"},
};

// The scenario's name becomes part of the test's name, so it must be unique and made of characters
// that GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(Scenarios, LifecycleScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// Derived is also a Base while Other is neither, which lets the look-ups tell a match through
// inheritance from no match.
struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
struct Sized : Component {
    // Takes an argument to show that AddComponent passes constructor arguments on.
    explicit Sized(int n) : size(n) {}
    int size;
};

TEST_F(ComponentLifecycle, AddAndGetComponentsByType) {
    auto* go = SceneObject::Create("go");
    auto* sized = go->AddComponent<Sized>(7);
    EXPECT_EQ(sized->size, 7);
    EXPECT_EQ(sized->sceneObject(), go);
    // Compares addresses: the component has no transform of its own but refers to its object's.
    EXPECT_EQ(&sized->transform(), &go->transform());

    auto* derived = go->AddComponent<Derived>();
    auto* base = go->AddComponent<Base>();
    EXPECT_EQ(go->GetComponent<Base>(), derived);  // the first in the order added
    EXPECT_EQ(go->GetComponent<Derived>(), derived);
    EXPECT_EQ(go->GetComponent<Other>(), nullptr);
    // A search by base type also returns derived components, in the order they were added.
    EXPECT_EQ(go->GetComponents<Base>(), (std::vector<Base*>{derived, base}));
    EXPECT_TRUE(go->GetComponents<Other>().empty());

    // A deferred destroy leaves the component in place until the end of the frame.
    Object::Destroy(derived);
    EXPECT_EQ(go->GetComponent<Base>(), derived);
    // The end of this step carries out the pending destroy, after which the next match takes over.
    Engine::Get().Step(0.1f);
    EXPECT_EQ(go->GetComponent<Base>(), base);
    Object::DestroyAtOnce(base);
    EXPECT_EQ(go->GetComponent<Base>(), nullptr);
    // Only "sized" is left.
    EXPECT_EQ(go->components().size(), 1u);
}

TEST_F(ComponentLifecycle, FindInChildrenAndInTheLoadedScenes) {
    auto* root = SceneObject::Create("root");
    auto* first = SceneObject::Create("first", root);
    auto* deep = SceneObject::Create("deep", first);
    auto* second = SceneObject::Create("second", root);
    // The nearer match on "second" must lose to this deeper one, because the whole subtree of
    // "first" is searched before it.
    auto* inDeep = deep->AddComponent<Other>();
    second->AddComponent<Other>();
    EXPECT_EQ(root->GetComponentInChildren<Other>(), inDeep);  // depth first
    auto* own = root->AddComponent<Other>();
    EXPECT_EQ(root->GetComponentInChildren<Other>(), own);  // the object itself first
    EXPECT_EQ(root->GetComponentInChildren<Base>(), nullptr);

    // The path is relative to the transform it is called on, so "root" itself is not part of it.
    EXPECT_EQ(root->transform().Find("first/deep"), &deep->transform());
    EXPECT_EQ(root->transform().Find("first/nothing"), nullptr);
    EXPECT_EQ(root->transform().GetChild(1), &second->transform());
    // Indices run from 0 to 1 here; one past the end and a negative one both give null.
    EXPECT_EQ(root->transform().GetChild(2), nullptr);
    EXPECT_EQ(root->transform().GetChild(-1), nullptr);

    EXPECT_EQ(SceneObject::FindFirstOfType<Base>(), nullptr);
    auto* kept = SceneObject::Create("kept");
    // Kept objects belong to the persistent scene, so the search by type has to look there as well
    // as in the active scene.
    SceneObject::KeepAcrossLoads(kept);
    auto* keptBase = kept->AddComponent<Derived>();
    EXPECT_EQ(SceneObject::FindFirstOfType<Base>(), keptBase);
    EXPECT_EQ(SceneObject::FindFirstOfType<Other>(), own);

    // Find by name: active objects only, in the active scene and the kept objects.
    auto* hidden = SceneObject::Create("hidden");
    hidden->SetActive(false);
    // Hides "deep" as well, although its own flag is still set: what counts is activity through
    // all parents.
    first->SetActive(false);
    struct Case {
        const char* name;
        SceneObject* expected;
    } cases[] = {{"root", root},
                 {"second", second},
                 {"kept", kept},
                 {"hidden", nullptr},
                 {"deep", nullptr} /* under an inactive parent */,
                 {"none", nullptr}};
    for (auto& c : cases) EXPECT_EQ(SceneObject::Find(c.name), c.expected) << c.name;
    // An immediate destroy takes the object out of the search at once, without a step.
    Object::DestroyAtOnce(second);
    EXPECT_EQ(SceneObject::Find("second"), nullptr);
}

TEST_F(ComponentLifecycle, DestroyedObjectsStayOutOfTheHierarchy) {
    auto* root = SceneObject::Create("root");
    auto* dead = SceneObject::Create("dead");
    Object::DestroyAtOnce(dead);
    // This call and the two SetParent calls below involve a destroyed object and must have no
    // effect on the hierarchy.
    SceneObject::KeepAcrossLoads(dead);
    dead->transform().SetParent(&root->transform());
    auto* child = SceneObject::Create("child");
    child->transform().SetParent(&dead->transform());
    Engine::Get().Step(0.1f);
    EXPECT_EQ(root->transform().childCount(), 0);
    // The move under "dead" was refused, so the child remains a root of the active scene.
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_TRUE(Engine::Get().persistentScene()->roots().empty());
    // The two roots are "root" and "child"; "dead" is listed in neither scene.
    ASSERT_EQ(SceneManager::GetActiveScene()->roots().size(), 2u);
    EXPECT_EQ(SceneManager::GetActiveScene()->roots()[1].get(), child);
}

TEST_F(ComponentLifecycle, HandlesReportDestroyedObjects) {
    struct Case {
        const char* name;
        // Every case gets all three pointers and uses the one it destroys; the Reset case uses
        // none.
        std::function<void(SceneObject* parent, SceneObject* object, Component* component)> destroy;
        bool deferred;    // still alive until the end of the frame
        bool objectGoes;  // the object goes too, not only its component
    } cases[] = {
        {"DestroyObject", [](auto*, auto* o, auto*) { Object::Destroy(o); }, true, true},
        {"DestroyParent", [](auto* p, auto*, auto*) { Object::Destroy(p); }, true, true},
        {"DestroyComponent", [](auto*, auto*, auto* c) { Object::Destroy(c); }, true, false},
        {"DestroyObjectImmediately", [](auto*, auto* o, auto*) { Object::DestroyAtOnce(o); }, false, true},
        {"DestroyParentImmediately", [](auto* p, auto*, auto*) { Object::DestroyAtOnce(p); }, false, true},
        {"DestroyComponentImmediately", [](auto*, auto*, auto* c) { Object::DestroyAtOnce(c); }, false,
         false},
        {"Reset", [](auto*, auto*, auto*) { Engine::Reset(); }, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = SceneObject::Create("p");
        auto* object = SceneObject::Create("o", parent);
        Handle<SceneObject> objectHandle(object);
        Handle<Other> componentHandle(object->AddComponent<Other>());
        // Lets the component go through a normal frame first, so that what is destroyed is live
        // and started.
        Engine::Get().Step(0.1f);
        c.destroy(parent, object, componentHandle.get());
        // Read straight after the call: a deferred destroy leaves the handle valid, an immediate
        // one clears it before any step.
        EXPECT_EQ(static_cast<bool>(componentHandle), c.deferred);
        Engine::Get().Step(0.1f);
        EXPECT_FALSE(componentHandle);
        EXPECT_EQ(componentHandle.get(), nullptr);
        // A handle whose target is gone compares equal to one that never had a target.
        EXPECT_TRUE(componentHandle == Handle<Other>());
        EXPECT_EQ(static_cast<bool>(objectHandle), !c.objectGoes);
        // Reached with a live object only in the two cases that destroy the component alone; the
        // object must then no longer list it.
        if (objectHandle) {
            EXPECT_EQ(objectHandle->GetComponent<Other>(), nullptr);
        }
        // Removes the parent that those cases leave behind before the next one builds its own.
        Engine::Reset();
    }
}

}  // namespace
}  // namespace VornEngine
