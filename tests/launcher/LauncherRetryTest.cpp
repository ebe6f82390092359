// The launcher's retry helper under virtual time: each failed attempt shows its step's dialog and
// waits for the player; OK runs the attempt again a click delay after the press, Cancel runs the
// step's cancel action; an unmendable failure, a missing view and a thrown attempt end it at
// once; a launcher destroyed mid-wait takes the retry with it, which then reports Stopped.
#include "launcher/LauncherRetry.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherUI.h"
#include "tests/testkit/LauncherSceneFixture.h"
#include "tests/testkit/LogCapture.h"

using namespace VornEngine;

namespace {

class LauncherRetryTest : public VornTest::LauncherSceneFixture {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        VornTest::CaptureLog(errors, {LogType::Error, LogType::Exception});
        StartLauncherScene();
    }
    void TearDown() override { Engine::Reset(); }

    // An attempt whose outcome the test gives later (or at once, from `script`).
    LauncherRetry::Step Scripted(std::function<void()> cancel = nullptr) {
        return {"Phase",
                [this] {
                    ++attempts;
                    auto op = AsyncResult<StepResult>::Create();
                    if (!script.empty()) {
                        op->Complete(script.front());
                        script.pop_front();
                    } else {
                        open = op;
                    }
                    return op;
                },
                std::move(cancel)};
    }
    void Frames(int n, float dt = 0) { Engine::Get().RunFrames(n, dt); }
    // Presses a button and lets the click delay run out, minus `short_` seconds.
    void Press(bool ok, float short_ = 0) {
        if (ok)
            ui->onOKClicked();
        else
            ui->onCancelClicked();
        Engine::Get().Step(Launcher::delaySecond - short_);
    }

    std::deque<StepResult> script;
    AsyncResultPtr<StepResult> open;
    int attempts = 0;
    std::vector<std::string> errors;
};

StepResult Fail(int n) {
    return StepResult::Failed("title " + std::to_string(n), "content " + std::to_string(n));
}

TEST_F(LauncherRetryTest, EachFailureWaitsForThePlayersOkThenTheAttemptRunsAgain) {
    script = {Fail(1), Fail(2)};
    auto result = LauncherRetry::Run(Scripted());
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(DialogShown());  // the failure of an attempt made at once shows at once
        EXPECT_EQ(ui->dialogTitleText->text, "title " + std::to_string(n));
        EXPECT_EQ(ui->dialogContentText->text, "content " + std::to_string(n));
        EXPECT_FALSE(ui->cancel_btn->activeSelf());  // no cancel action: OK only
        Frames(30, 1);                               // without the player nothing runs again
        EXPECT_EQ(attempts, n);
        Press(true, 0.1f);
        Frames(3);
        EXPECT_EQ(attempts, n);  // not before the click delay
        Engine::Get().Step(0.1f);
        Frames(1);
        EXPECT_EQ(attempts, n + 1);
        if (n == 1) {
            ASSERT_TRUE(DialogShown());
        }
    }
    ASSERT_TRUE(open);
    EXPECT_FALSE(result->isDone());
    open->Complete(StepResult::Done());
    Frames(1);
    ASSERT_TRUE(result->isDone());
    EXPECT_EQ(result->result(), RetryResult::Done);
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(attempts, 3);
    EXPECT_TRUE(errors.empty());
}

TEST_F(LauncherRetryTest, EveryOtherEndIsReportedOnceWithoutAnotherAttempt) {
    struct Case {
        const char* name;
        std::deque<StepResult> script;
        bool withCancel;
        bool pressCancel;  // at the first dialog
        bool noView;
        RetryResult expected;
        int cancels;
        const char* error;
    } cases[] = {
        {"Cancel runs the cancel action", {Fail(1)}, true, true, false, RetryResult::Cancelled, 1, nullptr},
        {"an unmendable failure shows no dialog",
         {StepResult::Unmendable()},
         false,
         false,
         false,
         RetryResult::Unmendable,
         0,
         nullptr},
        {"a failure with no view ends logged",
         {Fail(1)},
         false,
         false,
         true,
         RetryResult::NoView,
         0,
         "Phase: no launcher view"},
        {"a success needs no view", {StepResult::Done()}, false, false, true, RetryResult::Done, 0, nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        script = c.script;
        attempts = 0;
        errors.clear();
        if (c.noView) launcher->launcherUI = nullptr;
        int cancels = 0;
        auto result =
            LauncherRetry::Run(Scripted(c.withCancel ? std::function<void()>([&] { ++cancels; }) : nullptr));
        if (c.pressCancel) {
            ASSERT_TRUE(DialogShown());
            EXPECT_TRUE(ui->cancel_btn->activeSelf());
            Press(false, 0.1f);
            Frames(2);
            EXPECT_EQ(cancels, 0);  // the action waits out the click delay too
            Engine::Get().Step(0.1f);
        }
        Frames(3, 1);
        ASSERT_TRUE(result->isDone());
        EXPECT_EQ(result->result(), c.expected);
        EXPECT_EQ(attempts, 1);
        EXPECT_EQ(cancels, c.cancels);
        EXPECT_FALSE(DialogShown());
        EXPECT_EQ(errors, c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
    }
}

TEST_F(LauncherRetryTest, WithoutARunningLauncherOrWithAThrowingAttemptItEndsAtOnce) {
    auto throwing = LauncherRetry::Run(
        {"Phase", []() -> AsyncResultPtr<StepResult> { throw std::runtime_error("attempt failed"); }});
    ASSERT_TRUE(throwing->isDone());
    EXPECT_EQ(throwing->result(), RetryResult::Unmendable);
    EXPECT_EQ(errors, std::vector<std::string>{"attempt failed"});

    Object::Destroy(holder);
    Frames(1);
    EXPECT_EQ(Launcher::Current(), nullptr);
    errors.clear();
    auto none = LauncherRetry::Run(Scripted());
    ASSERT_TRUE(none->isDone());
    EXPECT_EQ(none->result(), RetryResult::NoView);
    EXPECT_EQ(attempts, 0);
    EXPECT_EQ(errors, std::vector<std::string>{"Phase: no launcher view"});
}

TEST_F(LauncherRetryTest, AViewDestroyedUnderItsDialogEndsTheRetry) {
    struct Case {
        const char* name;
        bool pressed;  // destroyed during the click delay, else before any press
    } cases[] = {{"shown", false}, {"waiting out the click delay", true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        errors.clear();
        attempts = 0;
        script = {Fail(1)};
        auto result = LauncherRetry::Run(Scripted());
        ASSERT_TRUE(DialogShown());
        if (c.pressed) ui->onOKClicked();
        Object::Destroy(ui);  // at the end of this frame, before the delay runs out
        Frames(2);
        ASSERT_TRUE(result->isDone());
        EXPECT_EQ(result->result(), RetryResult::NoView);
        EXPECT_EQ(errors, std::vector<std::string>{"Phase: no launcher view"});
        EXPECT_EQ(attempts, 1);
    }
}

TEST_F(LauncherRetryTest, ALauncherDestroyedMidWaitTakesTheRetryWithIt) {
    struct Case {
        const char* name;
        bool inDialog;  // else waiting for the attempt
    } cases[] = {{"waiting for the attempt", false}, {"waiting for the player", true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        attempts = 0;
        open = nullptr;
        if (c.inDialog) script = {Fail(1)};
        auto result = LauncherRetry::Run(Scripted());
        Frames(2);
        Object::Destroy(holder);
        Frames(2);
        EXPECT_EQ(result.use_count(), 1);  // the routine's frame let go of it
        ASSERT_TRUE(result->isDone());     // reported once, also with the launcher gone
        EXPECT_EQ(result->result(), RetryResult::Stopped);
        if (open) open->Complete(StepResult::Done());  // reaches nothing
        Frames(3, 1);
        EXPECT_EQ(result->result(), RetryResult::Stopped);
        EXPECT_EQ(attempts, 1);
    }
}

}  // namespace
