#pragma once
// Completes a phase's result with its "stopped" value when the routine that owns it goes first
// (its launcher was destroyed): a routine holds one in its frame, so that its result reports
// once on every path. Main thread only, as the routine frames are.
#include "engine/AsyncOperation.h"

template <class T>
struct CompleteOnStop {
    VornEngine::AsyncResultPtr<T> result;
    T stopped;
    ~CompleteOnStop() {
        if (result && !result->isDone()) result->Complete(stopped);
    }
};
