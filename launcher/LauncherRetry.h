#pragma once
// The launcher's retry, written once: a routine on the running launcher runs a step's attempt,
// and while it fails shows the step's retry dialog and waits for the player: OK runs the attempt
// again, Cancel (offered when the step has a cancel action) runs the action and ends. So no step
// loops without the player and none ends silently: without a launcher view the retry ends at
// once, logged. An attempt whose failure no retry can mend ends the retry with Unmendable, for
// the caller's phase to decide. The dialogs act `Launcher.delaySecond` after the press.
//
// Main thread only. The result completes once. The routine belongs to the launcher: when the
// launcher is destroyed it stops, and the result completes with Stopped (nothing of the launcher
// runs after it, so callers act on Done only).
//
//   RetryResult r = co_await LauncherRetry::Run({"LauncherPatch", [] { return FetchList(); }});
#include <functional>
#include <string>

#include "engine/AsyncOperation.h"

// How one attempt ended.
struct StepResult {
    enum class Kind { Done, Failed, Unmendable };
    Kind kind = Kind::Done;
    std::string title;  // the retry dialog of a failed attempt
    std::string content;

    static StepResult Done() { return {}; }
    static StepResult Failed(std::string title, std::string content) {
        return {Kind::Failed, std::move(title), std::move(content)};
    }
    static StepResult Unmendable() { return {Kind::Unmendable, {}, {}}; }
};

// How the retry ended.
enum class RetryResult {
    Done,        // an attempt succeeded
    Cancelled,   // the player chose Cancel; the step's cancel action has run
    Unmendable,  // an attempt failed in a way no retry mends
    NoView,      // a dialog was needed and no launcher view was there (logged)
    Stopped,     // the launcher went while the retry ran
};

// Completes `result` with Stopped when it goes first: a routine holds one in its frame, so that
// its result reports once also when the routine is stopped.
struct RetryStopGuard {
    VornEngine::AsyncResultPtr<RetryResult> result;
    ~RetryStopGuard() {
        if (result && !result->isDone()) result->Complete(RetryResult::Stopped);
    }
};

class LauncherRetry {
public:
    using Attempt = std::function<VornEngine::AsyncResultPtr<StepResult>()>;
    struct Step {
        std::string name;                        // who retries, for the log ("LauncherDownLoad")
        Attempt attempt;                         // starts one attempt; its result completes once
        std::function<void()> cancel = nullptr;  // when set, the dialog offers Cancel, which runs it
    };

    // Starts the retry on the running launcher; the first attempt starts at once.
    static VornEngine::AsyncResultPtr<RetryResult> Run(Step step);
};
