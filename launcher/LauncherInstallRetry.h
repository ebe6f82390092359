#pragma once
// The retry of a step that installs packaged content (a packaged page, a Lua archive, a copy out
// of the package): up to three attempts a frame apart, then the retry dialog "提示" /
// `contentText`, whose OK makes up to three attempts again and whose Cancel quits the
// application. So a failing step neither loops at full speed nor hangs without a dialog.
//
// Main thread only; the attempts run on the running launcher. The result completes once (Done,
// Cancelled after the quit, or as LauncherRetry ends otherwise).
#include <functional>
#include <string>

#include "engine/AsyncOperation.h"
#include "launcher/LauncherRetry.h"

class LauncherInstallRetry {
public:
    static constexpr int kAttempts = 3;
    static inline std::string contentText = "安装包内的资源无法安装，请重试";

    // One attempt: true when it succeeded. Its result completes once.
    using Attempt = std::function<VornEngine::AsyncResultPtr<bool>()>;
    static VornEngine::AsyncResultPtr<RetryResult> Run(std::string name, Attempt attempt);
};
