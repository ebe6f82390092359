// The launcher view: its dialog state machine, the progress modes, the texts it formats, the
// launch video, the looping animation and the permission dialogs of the native side.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <thread>

#include "engine/AndroidBridge.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/SceneObject.h"
#include "engine/ScriptedActivity.h"
#include "engine/SkeletonPlayer.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "launcher/Language_config.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherBindings.h"
#include "launcher/LauncherDownLoad.h"
#include "launcher/LauncherSpine.h"
#include "launcher/LauncherText.h"
#include "launcher/LauncherTool.h"
#include "launcher/LauncherUI.h"
#include "launcher/Launcher_param.h"
#include "launcher/ZipHandle.h"
#include "platform/LocalVornToPlatform.h"
#include "tests/testkit/LogCapture.h"

using namespace VornEngine;

namespace {

// Holds a view alone, without a Launcher; tests that need one add it. Most tests act on the view,
// step the engine so that its routines run, and then read the scene objects. Run plays short text
// scripts of such steps, with `calls` recording which dialog callbacks ran and in which order.
class LauncherUITest : public ::testing::Test {
protected:
    // Table tests call this again for each case. The engine reset drops the former scene, and
    // `holder` and `ui` then point at fresh objects.
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        logId = VornTest::CaptureLog(logs);
        holder = SceneObject::Create("launcher_ui");
        ui = LauncherUI::CreateLayout(holder);
        Engine::Get().Step(0.01f);  // starts the view
    }
    void TearDown() override {
        Log::Unsubscribe(logId);
        Engine::Reset();
        AndroidBridge::Reset();
    }

    // Looks at the dialog's object and not at isShowDialog(), so the tests judge what is on the
    // screen and not the view's own account of it.
    bool DialogShown() const { return ui->dialogObj->activeSelf(); }
    std::string Title() const { return ui->dialogTitleText->text; }

    // Runs a script of steps separated by ";" and checks its expectations as it goes:
    //   show T [cancel] [owner=X] [delay=D]   ask for dialog T (OK logs "okT", Cancel "cancelT")
    //   ok | cancel                           the view's button methods
    //   tap ok | tap cancel                   the scene buttons
    //   wait S                                one frame of S seconds of game time
    //   expect shown T | expect hidden | expect calls A,B | expect waiting N
    //   expect centred | expect paired        where the OK button sits
    void Run(const std::string& script) {
        // Cuts the script at each ";" and reads the words of a step with >>, which skips the
        // spaces around them. An empty step has an empty verb and is passed over.
        std::stringstream steps(script);
        std::string step;
        while (std::getline(steps, step, ';')) {
            std::stringstream words(step);
            std::string verb;
            words >> verb;
            SCOPED_TRACE(step);
            if (verb == "show") {
                std::string title, option;
                words >> title;
                bool withCancel = false;
                float delay = 0;
                const void* owner = nullptr;
                while (words >> option) {
                    if (option == "cancel") withCancel = true;
                    // The address of a map entry serves as the owner. The same name gives the same
                    // address each time, and std::map does not move its entries when others are
                    // added. Without this option the owner is null.
                    if (option.rfind("owner=", 0) == 0) owner = &owners[option.substr(6)];
                    // std::stof also reads "nan", which one of the cases uses.
                    if (option.rfind("delay=", 0) == 0) delay = std::stof(option.substr(6));
                }
                // The title is captured by value: the callback runs in a later step, when this
                // one's variables are gone.
                LauncherUI::Callback ok = [this, title] { calls.push_back("ok" + title); };
                // Stays empty unless "cancel" was given, and an empty callback is what makes the
                // view hide its Cancel button.
                LauncherUI::Callback cancel;
                if (withCancel) cancel = [this, title] { calls.push_back("cancel" + title); };
                ui->showDialog(title, "content " + title, ok, cancel, delay, owner);
            } else if (verb == "ok") {
                ui->onOKClicked();
            } else if (verb == "cancel") {
                ui->onCancelClicked();
            } else if (verb == "tap") {
                std::string which;
                words >> which;
                // Goes through the Button component and so checks that the scene button is wired
                // to the view. The verbs "ok" and "cancel" call the view's methods directly.
                SceneObject* button = which == "ok" ? ui->ok_btn.get() : ui->cancel_btn.get();
                button->GetComponent<Button>()->Click();
            } else if (verb == "wait") {
                float seconds = 0;
                words >> seconds;
                // One frame only, however long: "wait 1" is a single step of one second, not many
                // small ones.
                Engine::Get().Step(seconds);
            } else if (verb == "expect") {
                std::string what, arg;
                words >> what >> arg;
                if (what == "shown") {
                    EXPECT_TRUE(DialogShown());
                    EXPECT_EQ(Title(), arg);
                    // Title and content are set together by "show", so a dialog mixed from two
                    // requests would fail here.
                    EXPECT_EQ(ui->dialogContentText->text, "content " + arg);
                } else if (what == "hidden") {
                    EXPECT_FALSE(DialogShown());
                } else if (what == "calls") {
                    // Joined with commas in the order of the calls, as in "okA,okB". "expect
                    // calls" without a word leaves `arg` empty and thus demands that no callback
                    // has run.
                    std::string joined;
                    for (auto& c : calls) joined += (joined.empty() ? "" : ",") + c;
                    EXPECT_EQ(joined, arg);
                } else if (what == "waiting") {
                    // The shown dialog does not count: after "show A; show B" the number is 1.
                    EXPECT_EQ(ui->waitingDialogs(), std::stoul(arg));
                } else if (what == "centred") {
                    EXPECT_FALSE(ui->cancel_btn->activeSelf());
                    // Centring changes x only: from {140, -110, 0} to {0, -110, 0}.
                    EXPECT_EQ(ui->ok_btn->transform().localPosition, (Vector3{0, okHome.y, 0}));
                } else if (what == "paired") {
                    EXPECT_TRUE(ui->cancel_btn->activeSelf());
                    // The exact home position, so a dialog with Cancel undoes the centring left by
                    // one without.
                    EXPECT_EQ(ui->ok_btn->transform().localPosition, okHome);
                } else {
                    // A misspelt word in a script fails the test instead of being skipped without
                    // a trace.
                    ADD_FAILURE() << "unknown expectation " << what;
                }
            } else if (!verb.empty()) {
                ADD_FAILURE() << "unknown step " << verb;
            }
        }
    }

    int logId = 0;
    std::vector<std::string> logs;
    SceneObject* holder = nullptr;
    LauncherUI* ui = nullptr;
    Vector3 okHome{140, -110, 0};  // where CreateLayout puts the OK button
    std::vector<std::string> calls;
    // The numbers are not used; only the addresses of the entries are, as owners.
    std::map<std::string, int> owners;
};

// Checks what the view sets when it starts, in the one frame that SetUp runs.
TEST_F(LauncherUITest, StartsHiddenWithAFullBarAndTheButtonLabels) {
    EXPECT_FALSE(DialogShown());
    EXPECT_FALSE(ui->isShowDialog());
    EXPECT_EQ(ui->progressText->text, "1/1");
    EXPECT_FLOAT_EQ(ui->progressImg->fill(), 1.0f);
    EXPECT_EQ(ui->btngo->text, "确定");
    EXPECT_EQ(ui->btnclead->text, "取消");
}

// One dialog is up at a time and the others queue. Closing and acting are separate steps: with
// delay=1, OK hides A at once, 0.9 s later nothing has run, and at 1.1 s "okA" is there. A request
// made in between stays hidden until that callback has run.
TEST_F(LauncherUITest, DialogStateMachine) {
    struct Case {
        const char* name;
        const char* script;
    } cases[] = {
        {"without Cancel the OK button is centred at its height; with Cancel it goes back",
         "show A; expect shown A; expect centred; ok; wait 0.01; show B cancel; expect shown B; expect "
         "paired"},
        {"OK hides at once and acts after the click delay of game time",
         "show A delay=1; ok; expect hidden; expect calls ; wait 0.9; expect calls ; wait 0.2; expect calls "
         "okA"},
        {"a request during the click delay waits; the first's OK still runs after its delay",
         "show A delay=1; ok; show B; expect hidden; wait 0.5; expect hidden; wait 0.6; expect calls okA;"
         "expect shown B"},
        {"a request while one is shown waits for it to close",
         "show A; show B; expect shown A; expect waiting 1; ok; wait 0.01; expect shown B; expect waiting 0;"
         "ok; wait 0.01; expect calls okA,okB; expect hidden"},
        {"requests wait in order",
         "show A; show B; show C; ok; wait 0.01; expect shown B; ok; wait 0.01; expect shown C"},
        {"the same request of one owner waits once",
         "show A; show B owner=p; show B owner=p; expect waiting 1"},
        {"a request equal to the shown one of its owner is not queued",
         "show A owner=p; show A owner=p; expect waiting 0"},
        {"other owners (or none) are separate requests",
         "show A; show B owner=p; show B owner=q; show B; show B; expect waiting 4"},
        {"a press runs its callback once",
         "show A; ok; ok; tap ok; wait 0.01; ok; wait 0.01; expect calls okA"},
        {"a press while no dialog is shown does nothing",
         "ok; cancel; tap ok; tap cancel; wait 1; expect calls ; expect hidden; show A; expect shown A"},
        {"Cancel runs the Cancel callback only", "show A cancel; cancel; wait 0.01; expect calls cancelA"},
        {"the scene buttons press the dialog",
         "show A cancel; tap cancel; wait 0.01; show B; tap ok; wait 0.01;"
         "expect calls cancelA,okB"},
        {"Cancel without a Cancel callback closes the dialog",
         "show A; cancel; wait 0.01; expect calls ; show B; expect shown B"},
        {"a click delay that is not a number acts at once",
         "show A delay=nan; ok; wait 0.01; expect calls okA"},
    };
    // Equal requests are merged only when they share an owner. In the case with four waiting, B of
    // p, B of q and two B without an owner all count, while a second B of p would not have.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The list belongs to the fixture, so it would carry the calls of the case before.
        calls.clear();
        Run(c.script);
    }
}

// The order must be A, C, B although B was asked for before C. The pressed dialog's callback runs
// first and finds the screen free; only then is the queue served.
TEST_F(LauncherUITest, ADialogAskedForByACallbackComesBeforeThoseWaiting) {
    ui->showDialog(
        "A", "a", [this] { ui->showDialog("C", "c", nullptr, nullptr, 0); }, nullptr, 0);
    ui->showDialog("B", "b", nullptr, nullptr, 0);
    // With a click delay of 0 the callback still does not run inside this call but in the step
    // that follows.
    ui->onOKClicked();
    Engine::Get().Step(0.01f);
    EXPECT_EQ(Title(), "C");  // the callback ran first and its dialog took the screen
    ui->onOKClicked();
    Engine::Get().Step(0.01f);
    EXPECT_EQ(Title(), "B");
    EXPECT_TRUE(DialogShown());
}

// What the three texts and the bar must read after a call. "c0", "p0", "s0" and a fill of 0.5 are
// the values set before it, so finding them in a row means that the call left that part alone.
struct Shown {
    std::string counter, percent, speed;
    float fill;
};

// The total comes first, the current value second, the mode last. Mode 1 with 10 and 3 writes
// "3/10" and fills 0.3; the float variant also writes "30%". With 10 and 12 the counter still says
// "12/10" while percentage and bar stop at full. In mode 2 the total itself is the fraction, so
// 0.25 gives "25%" whatever the second value is.
TEST_F(LauncherUITest, ProgressModes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(LauncherUI*)> call;
        Shown expected;
    } cases[] = {
        {"float 1: 3 of 10", [](LauncherUI* v) { v->setProgress(10, 3.0f, 1); }, {"3/10", "30%", "s0", 0.3f}},
        {"int 1: 3 of 10 leaves the percentage",
         [](LauncherUI* v) { v->setProgressCount(10, 3, 1); },
         {"3/10", "p0", "s0", 0.3f}},
        {"float 1: limited to a full bar",
         [](LauncherUI* v) { v->setProgress(10, 12.0f, 1); },
         {"12/10", "100%", "s0", 1}},
        {"float 1: counter in shortest text",
         [](LauncherUI* v) { v->setProgress(3.5f, 1.25f, 1); },
         {"1.25/3.5", "36%", "s0", 1.25f / 3.5f}},
        {"float 2: a total above 1 is a full bar",
         [](LauncherUI* v) { v->setProgress(2.5f, 7.0f, 2); },
         {"100%", "100%", "s0", 1}},
        {"float 2: the total is the fraction",
         [](LauncherUI* v) { v->setProgress(0.25f, 7.0f, 2); },
         {"25%", "25%", "s0", 0.25f}},
        {"int 2: the counter is cleared",
         [](LauncherUI* v) { v->setProgressCount(2.5f, 7, 2); },
         {"", "100%", "s0", 1}},
        {"float 3: the counter is not touched",
         [](LauncherUI* v) { v->setProgress(4, 1.0f, 3); },
         {"c0", "25%", "s0", 0.25f}},
        {"int 3: as the float variant",
         [](LauncherUI* v) { v->setProgressCount(4, 1, 3); },
         {"c0", "25%", "s0", 0.25f}},
        {"other types do nothing",
         [](LauncherUI* v) { v->setProgress(4, 1.0f, 7); },
         {"c0", "p0", "s0", 0.5f}},
        {"EX: above 1 is full and keeps the speed line",
         [](LauncherUI* v) { v->setProgressEX(1.2f, std::nullopt); },
         {"c0", "100%", "s0", 1}},
        {"EX: with a speed line",
         [](LauncherUI* v) { v->setProgressEX(0.5f, "fast"); },
         {"c0", "50%", "fast", 0.5f}},
        {"EX: an empty speed line clears it",
         [](LauncherUI* v) { v->setProgressEX(1, ""); },
         {"c0", "100%", "", 1}},
        // Nothing that is not a number reaches a text or the bar.
        {"float 1: nothing of nothing",
         [](LauncherUI* v) { v->setProgress(0, 0.0f, 1); },
         {"0/0", "0%", "s0", 0}},
        {"float 1: something of nothing",
         [](LauncherUI* v) { v->setProgress(0, 3.0f, 1); },
         {"3/0", "100%", "s0", 1}},
        {"int 1: nothing of nothing", [](LauncherUI* v) { v->setProgressCount(0, 0, 1); }, {"0/0", "p0", "s0", 0}},
        {"float 3: nothing of nothing",
         [](LauncherUI* v) { v->setProgress(0, 0.0f, 3); },
         {"c0", "0%", "s0", 0}},
        {"float 2: not a number",
         [nan](LauncherUI* v) { v->setProgress(nan, 0.0f, 2); },
         {"0%", "0%", "s0", 0}},
        {"EX: not a number",
         [nan](LauncherUI* v) { v->setProgressEX(nan, std::nullopt); },
         {"c0", "0%", "s0", 0}},
        {"float 1: not a number counts",
         [nan](LauncherUI* v) { v->setProgress(nan, nan, 1); },
         {"0/0", "0%", "s0", 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one view, so the marks are set again before each of them.
        ui->progressText->text = "c0";
        ui->proText->text = "p0";
        ui->speed_text->text = "s0";
        ui->progressImg->SetFill(0.5f);
        c.call(ui);
        EXPECT_EQ(ui->progressText->text, c.expected.counter);
        EXPECT_EQ(ui->proText->text, c.expected.percent);
        EXPECT_EQ(ui->speed_text->text, c.expected.speed);
        EXPECT_FLOAT_EQ(ui->progressImg->fill(), c.expected.fill);
    }
}

// The cases put the end five frames before the frame count: of 100 frames, 94 still shows and 95
// hides, and of 6 frames 1 hides. Counts of 5 or less have no such end. frameCount is unsigned, so
// taking 5 from 0 would wrap to a huge number.
TEST_F(LauncherUITest, TheVideoHidesNearItsEndOnceItIsPrepared) {
    struct Case {
        uint64_t frameCount;
        int64_t frame;
        bool hidden;
    } cases[] = {
        {0, -1, false},  // not prepared yet: no end is known
        {0, 0, false},   // the first frame of a clip not yet prepared
        {5, 0, false},   // too short to have a known end
        {100, 94, false}, {100, 95, true}, {100, 99, true}, {6, 1, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameCount << " frames, at " << c.frame);
        VideoPlayer* video = ui->videoPlayer.get();
        // An earlier case may have hidden the video; a hidden one would tell nothing about this
        // case.
        video->sceneObject()->SetActive(true);
        video->frameCount = c.frameCount;
        video->frame = c.frame;
        Engine::Get().Step(0.01f);
        EXPECT_EQ(!video->sceneObject()->activeSelf(), c.hidden);
    }
}

TEST_F(LauncherUITest, APlayingVideoHidesItselfBeforeItsLastFrames) {
    VideoPlayer* video = ui->videoPlayer.get();
    // 60 frames at 30 a second. After 1.0 s the clip is at frame 30, well before the limit of 55;
    // after 1.9 s it is at 57, past it.
    video->Prepare(60, 30);  // two seconds
    video->Play();
    Engine::Get().Step(1.0f);
    EXPECT_TRUE(video->sceneObject()->activeSelf());
    Engine::Get().Step(0.9f);  // frame 57 of 60
    // One more frame lets the view see the position reached in the step before, whichever of
    // player and view is updated first.
    Engine::Get().Step(0.01f);
    EXPECT_FALSE(video->sceneObject()->activeSelf());
}

// The looper answers every completion by setting "animation" again, as a loop. The first animation
// has another name and does not loop, so what is found afterwards can only come from the looper.
TEST_F(LauncherUITest, TheAnimationLoopsOnEveryCompletion) {
    SceneObject* o = SceneObject::Create("spine");
    auto* animation = o->AddComponent<SkeletonPlayer>();
    animation->animationState().SetAnimation(0, "intro", false);
    auto* looper = o->AddComponent<LauncherSpine>();
    // Set before the step that starts the looper, since starting is when it attaches itself to the
    // animation.
    looper->spine = animation;
    Engine::Get().Step(0.01f);
    for (int i = 1; i <= 3; ++i) {
        animation->animationState().CompleteTrack(0);
        SkeletonTrack* now = animation->animationState().GetCurrent(0);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->animationName, "animation");
        EXPECT_TRUE(now->loop);
        // "intro" was the first set, and each completion adds exactly one: 2, 3, 4. A lost
        // listener would leave the count behind; one attached twice would run ahead.
        EXPECT_EQ(animation->animationState().setCount(), 1 + i);
    }
    SceneObject::Create("no_spine")->AddComponent<LauncherSpine>();
    Engine::Get().Step(0.01f);  // nothing to loop: starts quietly
}

// Covers two things: on starting, the launcher enters itself in the static fields of the other
// classes, and work posted from a worker thread runs in a later frame on the main thread.
TEST_F(LauncherUITest, TheLauncherPointsItsClassesAtItselfAndPostsWorkToTheMainThread) {
    auto* launcher = holder->AddComponent<Launcher>();
    // Linked before the first step, and the posted work below reaches the view through it.
    launcher->launcherUI = ui;
    Engine::Get().Step(0.01f);
    EXPECT_EQ(LauncherDownLoad::launcher.get(), launcher);
    EXPECT_EQ(LauncherTool::launcher, launcher);
    EXPECT_EQ(Launcher_param::launcher, launcher);
    EXPECT_EQ(ZipHandle::launcher, launcher);
    EXPECT_FLOAT_EQ(Launcher::delaySecond, 1.0f);

    bool onMain = false;
    bool workerDone = false;
    std::thread worker([&] {
        int64_t current = 3, total = 4;
        // The two numbers are captured by value because they live on the worker's stack, and the
        // worker has ended by the time this runs. `onMain` and `launcher` may be references: the
        // test function outlives the frame that runs the work.
        launcher->mainThread.Post([&, current, total] {
            onMain = MainThread::IsMainThread();
            launcher->launcherUI->setProgress(static_cast<float>(total), static_cast<float>(current), 3);
        });
        workerDone = true;  // the worker moves on at once
    });
    // Joining first makes the plain bool readable here without a race.
    worker.join();
    EXPECT_TRUE(workerDone);
    // No frame has run since the post, so the work is still queued.
    EXPECT_NE(ui->proText->text, "75%");  // nothing reached the view from the worker
    // This frame runs the queue: 3 of 4 in mode 3 gives "75%".
    Engine::Get().Step(0.01f);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(ui->proText->text, "75%");
}

// A launcher that goes may clear the static fields only if they still point at itself. Clearing
// them regardless would cut off a newer launcher, and not clearing them at all would leave raw
// pointers to a destroyed object.
TEST_F(LauncherUITest, ADestroyedLauncherLeavesNoPointerToItselfBehind) {
    struct Case {
        const char* name;
        bool newerFirst;  // a newer launcher takes the fields before the old one is destroyed
    } cases[] = {{"the last launcher goes", false}, {"a newer launcher keeps the fields", true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto* old = SceneObject::Create("old")->AddComponent<Launcher>();
        // The old launcher enters itself in this frame, so it holds the fields before a newer one
        // can take them.
        Engine::Get().Step(0.01f);
        Launcher* newer = nullptr;
        if (c.newerFirst) {
            newer = SceneObject::Create("newer")->AddComponent<Launcher>();
            Engine::Get().Step(0.01f);
        }
        // The object is marked here and goes in the step below; the fields are read after that.
        Object::Destroy(old->sceneObject());
        Engine::Get().Step(0.01f);
        // `newer` is null in the first case, so the same four checks ask for empty fields there
        // and for the newer launcher in the second.
        EXPECT_EQ(LauncherTool::launcher, newer);
        EXPECT_EQ(Launcher_param::launcher, newer);
        EXPECT_EQ(ZipHandle::launcher, newer);
        EXPECT_EQ(LauncherDownLoad::launcher.get(), newer);
    }
}

// Rounding works on the shortened decimal value, not on the binary one. 1.005f is really about
// 1.00499999; at 7 digits it is 1.005, a tie, and becomes "1.01". Values that are not finite print
// as zero. In Format, doubled braces give one, the part after ":" is ignored, and a placeholder
// without an argument or closing brace stays as it stands: "{2}" remains when only two arguments
// are given.
TEST(LauncherTextTest, NumbersAndCompositeTexts) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::string got, expected;
    } cases[] = {
        {LauncherText::Percent(0.3f), "30%"},
        {LauncherText::Percent(0.125f), "13%"},  // a tie goes away from zero
        {LauncherText::Percent(0.005f), "1%"},
        {LauncherText::Percent(0.0049f), "0%"},
        {LauncherText::Percent(0.999f), "100%"},
        {LauncherText::Percent(-0.004f), "0%"},  // no "-0%"
        {LauncherText::Percent(nan), "0%"},
        {LauncherText::Percent(inf), "0%"},
        {LauncherText::Fixed2(1.5f), "1.50"},
        {LauncherText::Fixed2(1.005f), "1.01"},  // 7 significant digits first, then the tie
        {LauncherText::Fixed2(2.345), "2.35"},
        {LauncherText::Fixed2(2.344999), "2.34"},
        {LauncherText::Fixed2(999.995), "1000.00"},
        {LauncherText::Fixed2(-1.005), "-1.01"},
        {LauncherText::Fixed2(-0.001), "0.00"},
        {LauncherText::Fixed2(0.0096f), "0.01"},
        {LauncherText::Fixed2(1024.0f), "1024.00"},
        {LauncherText::Fixed2(0.0f), "0.00"},
        {LauncherText::Fixed2(3e9f), "3000000000.00"},
        {LauncherText::Fixed2(nan), "0.00"},
        {LauncherText::General(0.3f), "0.3"},
        {LauncherText::General(10.0f), "10"},
        {LauncherText::General(0.0f), "0"},
        {LauncherText::General(-2.5f), "-2.5"},
        {LauncherText::General(1e9f), "1E+09"},
        {LauncherText::General(1e10f), "1E+10"},
        {LauncherText::General(123456789.0f), "123456790"},
        {LauncherText::General(16777216.0f), "16777216"},
        {LauncherText::General(0.0001f), "0.0001"},
        {LauncherText::General(0.00001f), "1E-05"},
        {LauncherText::General(1.25e-7f), "1.25E-07"},
        {LauncherText::General(inf), "0"},
        {LauncherText::General(0.1), "0.1"},
        {LauncherText::General(123456789012345.0), "123456789012345"},
        {LauncherText::General(1e16), "1E+16"},
        {LauncherText::Format(Language_config::speedinfo, {"3.00mb", "512.00kb/s", "0", "4"}),
         "本次下载 3.00mb,速度 512.00kb/s 剩余时间 0分4秒"},
        {LauncherText::Format(Language_config::contentTextUpdatePackageEX, {"12.50mb"}),
         "有新版本需要更新\n本次更新大小为12.50mb\n建议使用WIFI网络"},
        {LauncherText::Format("{{0}} {0} {1:G} {2}", {"a", "b"}), "{0} a b {2}"},
        {LauncherText::Format("{x} {0", {"a"}), "{x} {0"},
    };
    // EXPECT and not ASSERT, so one wrong text does not hide the rest of the table.
    for (auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(LanguageConfigTest, TheBuiltInTextsAsTheyStand) {
    EXPECT_EQ(Language_config::permissionTextTip,
              "本游戏需要将额外的游戏资源下载存入外部存储空间，因而需要申请SD卡存取权限。");
    EXPECT_EQ(Language_config::tipinstallapk, " 下载成功,是否开始安装?");
    EXPECT_EQ(Language_config::contentTextRestart, "请重启游戏!");
    EXPECT_EQ(Language_config::tipTextServerList, Language_config::tipTextRetryGetOnlineParam);
    EXPECT_EQ(Language_config::tipTextNull, "");
    // The text must hold a real line break and not a backslash followed by "n", as it goes to the
    // dialog unchanged.
    EXPECT_NE(Language_config::contentTextUpdatePackageEX.find('\n'), std::string::npos);
}

// Drives the view through its Lua bindings. Both C++ progress methods appear as one setProgress in
// Lua, which picks the variant by the kind of number it is given.
TEST_F(LauncherUITest, TheScriptsDriveTheViewAndReadTheTexts) {
    Lua::LuaState lua;
    Lua::BindEngine(lua);
    BindLauncherUI(lua);
    BindLanguage_config(lua);
    Lua::Push(lua, ui);
    // Takes the pushed view off the Lua stack again and names it `ui` for all chunks below.
    lua_setglobal(lua, "ui");
    lua.DoString(R"(
        pressed = 0
        local t = host.Language_config
        ui:showDialog(t.titleTextNetworkError, t.contentTextNetworkError, function() pressed = pressed + 1 end, nil, 1)
        shown = ui.isShowDialog
        ui:setProgress(10, 3, 1)
    )");
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(Title(), "网络错误");
    // The script passed nil as the Cancel function, which must arrive as an empty callback and not
    // as one that does nothing, or the button would show.
    EXPECT_FALSE(ui->cancel_btn->activeSelf());
    EXPECT_EQ(ui->progressText->text, "3/10");  // an integer picks the whole-number variant...
    // The whole-number variant does not write the percentage in mode 1, so the mark shows that the
    // next call took the float one.
    ui->proText->text = "p0";
    lua.DoString("ui:setProgress(10, 3.0, 1)");
    EXPECT_EQ(ui->proText->text, "30%");  // ...a float the other
    lua.DoString("ui:onOKClicked()");
    // Just over the click delay of 1 that the script passed to showDialog.
    Engine::Get().Step(1.01f);
    // `shown` was stored by the first chunk while the dialog was up; by now it is closed, so
    // asking again would give another answer.
    lua.DoString("assert(pressed == 1 and shown == true)");
    lua.DoString("ui:setProgressEX(0.5, nil) ui:setTip('tip')");
    EXPECT_EQ(ui->tipText->text, "tip");
    EXPECT_FLOAT_EQ(ui->progressImg->fill(), 0.5f);
}

// The base fixture's view with the native side added: a scripted activity records what is sent to
// it, and a bridge component on the view's object carries the answers there.
class PermissionDialogTest : public LauncherUITest {
protected:
    void SetUp() override {
        // Has to come first: it resets the engine. The view it makes has no bridge and is replaced
        // below. The base TearDown resets the bridge's activity.
        LauncherUITest::SetUp();
        Application::SetPlatform(PlatformKind::Android);
        activity = std::make_shared<ScriptedActivity>();
        activity->SetAnswer("CommonInterface", std::string(""));
        AndroidBridge::SetCurrentActivity(activity);
        // The bridge sits on the view's object; the view finds it when it starts.
        holder = SceneObject::Create("launcher_ui_with_bridge");
        // Added before the step that starts the view, because the view looks for its bridge only
        // then.
        holder->AddComponent<LocalVornToPlatform>();
        ui = LauncherUI::CreateLayout(holder);
        Engine::Get().Step(0.01f);
    }
    // Keeps the order of the calls and takes only "CommonInterface" calls with a single string
    // argument; others are left out.
    std::vector<std::string> Sent() const {
        std::vector<std::string> sent;
        for (auto& call : activity->calls())
            if (call.method == "CommonInterface" && call.args.size() == 1)
                if (auto* s = std::get_if<std::string>(&call.args[0])) sent.push_back(*s);
        return sent;
    }
    std::shared_ptr<ScriptedActivity> activity;
};

TEST_F(PermissionDialogTest, OkSendsTheMessagesOkText) {
    // "ok_json" is a text that itself holds JSON. Reading the message removes one level of
    // escapes, and the remaining {"r":1} is sent as it is, without being parsed.
    ui->on_platform_msg(R"({"send_type":"launcher_ui","ui_type":"permissionTip","ok_json":"{\"r\":1}"})");
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(Title(), Language_config::titleTextTip);
    EXPECT_EQ(ui->dialogContentText->text, Language_config::permissionTextTip);
    EXPECT_FALSE(ui->cancel_btn->activeSelf());
    ui->onOKClicked();
    EXPECT_TRUE(Sent().empty());  // the click delay is 0: it acts in the next routine pass
    Engine::Get().Step(0.01f);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"{\"r\":1}"}));
}

TEST_F(PermissionDialogTest, TheRepeatedDialogHasBothButtonsAndCancelSendsItsTextUnchanged) {
    ui->on_platform_msg(
        R"({"send_type":"launcher_ui","ui_type":"permissionAgainTip","ok_json":"yes","cancel_json":" no \u00e9 "})");
    EXPECT_EQ(ui->dialogContentText->text, Language_config::permissionAgainTextTip);
    EXPECT_TRUE(ui->cancel_btn->activeSelf());
    ui->onCancelClicked();
    Engine::Get().Step(0.01f);
    EXPECT_EQ(Sent(), (std::vector<std::string>{" no \xC3\xA9 "}));
}

// A dialog opens only if every button it shows has a text to send. So "permissionTip" needs
// "ok_json" as a string, "permissionAgainTip" needs "cancel_json" as well, and broken JSON, a
// value that is no object, a numeric "ui_type" or an unknown one are dropped.
TEST_F(PermissionDialogTest, MessagesThatCannotBeAnsweredShowNothing) {
    for (const char* message : {
             "not json",
             "[1,2]",
             R"({"ui_type":7,"ok_json":"a"})",
             R"({"ui_type":"permissionTip"})",
             R"({"ui_type":"permissionTip","ok_json":5})",
             R"({"ui_type":"permissionAgainTip","ok_json":"a"})",
             R"({"ui_type":"somethingElse","ok_json":"a","cancel_json":"b"})",
         }) {
        SCOPED_TRACE(message);
        // All messages go to the same view, so a dialog opened by one would also show in the
        // checks after it.
        ui->on_platform_msg(message);
        EXPECT_FALSE(DialogShown());
    }
    // No error goes back to the native side either, and starting the view has not called it.
    EXPECT_TRUE(activity->calls().empty());
}

}  // namespace
