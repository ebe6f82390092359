/*
 * Runs a step's attempt in a loop inside a routine, with the player's answer deciding each further
 * round. Run hands back the result at once and the routine completes it later, on whichever way
 * out it takes; the guard in its frame covers the case where it is stopped while waiting.
 */
#include "launcher/LauncherRetry.h"

#include "engine/EngineCallback.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherDialog.h"
#include "launcher/LauncherUI.h"

using namespace VornEngine;

namespace {

void NoView(const std::string& name, const AsyncResultPtr<RetryResult>& result) {
    Log::Error(name + ": no launcher view");
    result->Complete(RetryResult::NoView);
}

Routine Retry(LauncherRetry::Step step, AsyncResultPtr<RetryResult> result) {
    RetryStopGuard guard{result};
    for (;;) {
        // A throwing attempt, or one that returns no result, is turned into a completed
        // Unmendable, so the wait below has something to wait for.
        AsyncResultPtr<StepResult> attempt;
        // An attempt that throws is logged; nothing it started can be waited for.
        if (!EngineCallback::Run([&] { attempt = step.attempt(); }) || !attempt)
            attempt = AsyncResult<StepResult>::Completed(StepResult::Unmendable());
        StepResult r = co_await attempt;
        if (r.kind == StepResult::Kind::Done) {
            result->Complete(RetryResult::Done);
            co_return;
        }
        if (r.kind == StepResult::Kind::Unmendable) {
            result->Complete(RetryResult::Unmendable);
            co_return;
        }
        // Looked up anew after each failure, since the view may have changed or gone during the
        // wait.
        LauncherUI* view = Launcher::CurrentView();
        if (!view) {
            NoView(step.name, result);
            co_return;
        }
        DialogAnswer answer =
            co_await LauncherDialog::Ask(*view, std::move(r.title), std::move(r.content),
                                         static_cast<bool>(step.cancel), Launcher::delaySecond);
        if (answer == DialogAnswer::Dismissed) {
            NoView(step.name, result);
            co_return;
        }
        if (answer == DialogAnswer::Cancel) {
            // The cancel action runs before the result completes, so whoever waits on the result
            // finds it already done.
            EngineCallback::Run(step.cancel);
            result->Complete(RetryResult::Cancelled);
            co_return;
        }
    }
}

}  // namespace

AsyncResultPtr<RetryResult> LauncherRetry::Run(Step step) {
    auto result = AsyncResult<RetryResult>::Create();
    Launcher* launcher = Launcher::Current();
    if (!launcher || !launcher->activeAndEnabled()) {
        NoView(step.name, result);
        return result;
    }
    // The step moves into the routine's own parameter, so its callbacks live as long as the
    // routine's frame.
    launcher->StartRoutine(Retry(std::move(step), result));
    return result;
}
