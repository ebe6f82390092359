#pragma once
// An operation that finishes later (a scene load, a request). Routines can wait for one.
#include <functional>
#include <memory>
#include <vector>

#include "engine/EngineCallback.h"

namespace VornEngine {

class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    void SetProgress(float p) { progress_ = p; }

    // Runs `fn` when the operation completes (at once when it already has).
    void OnCompleted(std::function<void()> fn) {
        if (done_) {
            fn();
        } else {
            completed_.push_back(std::move(fn));
        }
    }
    // Each callback runs once; one that throws is logged and the others still run.
    void Complete() {
        if (done_) return;
        done_ = true;
        progress_ = 1.0f;
        auto callbacks = std::move(completed_);
        for (auto& fn : callbacks) EngineCallback::Run(fn);
    }

private:
    bool done_ = false;
    float progress_ = 0.0f;
    std::vector<std::function<void()>> completed_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace VornEngine
