#include "launcher/LauncherInstallRetry.h"

#include <memory>

#include "engine/Routine.h"
#include "launcher/CompleteOnStop.h"
#include "launcher/Language_config.h"
#include "launcher/LauncherRoutine.h"
#include "launcher/LauncherTool.h"

using namespace VornEngine;

namespace {

Routine Attempts(std::shared_ptr<LauncherInstallRetry::Attempt> attempt, AsyncResultPtr<StepResult> out) {
    CompleteOnStop<StepResult> guard{out, StepResult::Unmendable()};
    for (int i = 0; i < LauncherInstallRetry::kAttempts; ++i) {
        if (i > 0) co_await NextFrame{};
        AsyncResultPtr<bool> one = (*attempt)();
        if (one && co_await one) {
            out->Complete(StepResult::Done());
            co_return;
        }
    }
    out->Complete(StepResult::Failed(Language_config::titleTextTip, LauncherInstallRetry::contentText));
}

}  // namespace

AsyncResultPtr<RetryResult> LauncherInstallRetry::Run(std::string name, Attempt attempt) {
    auto shared = std::make_shared<Attempt>(std::move(attempt));
    const char* who = "LauncherInstallRetry";
    return LauncherRetry::Run(
        {std::move(name),
         [shared, who] {
             return StartOnLauncher<StepResult>(
                 who, StepResult::Unmendable(),
                 [shared](AsyncResultPtr<StepResult> out) { return Attempts(shared, out); });
         },
         [] { LauncherTool::QuitApp(); }});
}
