#pragma once
// Starting a step's routine on the running launcher: `make(result)` builds the routine that
// completes `result`; without a running, active launcher `result` completes at once with `none`
// (logged). Main thread only.
#include <string>

#include "engine/AsyncOperation.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "launcher/Launcher.h"

template <class T, class Make>
VornEngine::AsyncResultPtr<T> StartOnLauncher(const char* who, T none, Make make) {
    auto result = VornEngine::AsyncResult<T>::Create();
    Launcher* l = Launcher::Current();
    if (!l || !l->activeAndEnabled()) {
        VornEngine::Log::Error(std::string(who) + ": no launcher");
        result->Complete(none);
        return result;
    }
    l->StartRoutine(make(result));
    return result;
}
