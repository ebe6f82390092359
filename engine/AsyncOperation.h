#pragma once
// Operations that finish later (a scene load, a request, a dialog's answer). Routines wait for
// them: `co_await op` resumes the routine in the routine pass of a frame after the operation
// has completed, and for an AsyncResult<T> gives its T.
//
// Main thread only: an operation completes there, once; a later completion is ignored. Work on
// another thread posts its completion to the main thread (MainThread::Post). Completion calls
// nothing that waits: a routine only looks at the operation when the frame loop resumes it, so
// the completion of an operation whose waiting routine was stopped (its component destroyed)
// reaches nothing.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/EngineCallback.h"
#include "engine/MainThread.h"

namespace VornEngine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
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
    // Each callback runs once; one that throws is logged and the others still run. False when
    // the operation had already completed. Off the main thread it throws std::logic_error.
    bool Complete() {
        if (!MainThread::IsMainThread())
            throw std::logic_error("AsyncOperation: completed off the main thread");
        if (done_) return false;
        done_ = true;
        progress_ = 1.0f;
        auto callbacks = std::move(completed_);
        for (auto& fn : callbacks) EngineCallback::Run(fn);
        return true;
    }

private:
    bool done_ = false;
    float progress_ = 0.0f;
    std::vector<std::function<void()>> completed_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

// An operation with a typed result: Complete(value) once, then `result()` (or `co_await`) gives
// the value.
template <class T>
class AsyncResult : public AsyncOperation {
public:
    using Ptr = std::shared_ptr<AsyncResult<T>>;
    static Ptr Create() { return std::make_shared<AsyncResult<T>>(); }
    static Ptr Completed(T value) {
        Ptr op = Create();
        op->Complete(std::move(value));
        return op;
    }

    // False (and the value dropped) when the operation had already completed.
    bool Complete(T value) {
        if (!MainThread::IsMainThread()) throw std::logic_error("AsyncResult: completed off the main thread");
        if (isDone()) return false;
        value_ = std::move(value);
        return AsyncOperation::Complete();
    }
    // Completion without a value would leave the waiter nothing to read.
    bool Complete() = delete;

    // The value; throws std::logic_error before completion.
    const T& result() const {
        if (!value_) throw std::logic_error("AsyncResult: read before completion");
        return *value_;
    }
    // Runs `fn` with the value when the operation completes (at once when it already has).
    void OnResult(std::function<void(const T&)> fn) {
        OnCompleted([this, fn = std::move(fn)] { fn(*value_); });
    }

private:
    std::optional<T> value_;
};

template <class T>
using AsyncResultPtr = std::shared_ptr<AsyncResult<T>>;

// An operation that completes with fn(value) when `op` completes (at once when it has): how an
// adapter turns one result into another. `fn` runs once, on the main thread.
template <class T, class Fn>
auto Then(const AsyncResultPtr<T>& op, Fn fn) {
    using R = std::decay_t<std::invoke_result_t<Fn&, const T&>>;
    auto next = AsyncResult<R>::Create();
    op->OnResult([next, fn = std::move(fn)](const T& value) mutable { next->Complete(fn(value)); });
    return next;
}

}  // namespace VornEngine
