#pragma once
// Routines: frame-stepped C++20 coroutines owned by a component.
//
//   Routine Blink(Component* self) {
//       co_await WaitSeconds{1.0f};   // game time
//       co_await NextFrame{};
//       co_await operation;           // an AsyncOperationPtr
//       int n = co_await counted;     // an AsyncResultPtr<int>: its value
//   }
//   component->StartRoutine(Blink(component));
//
// A routine runs at once up to its first wait, then resumes in the routine pass of the frame in
// which its wait is over. It stops when its component is disabled or destroyed; its frame (and
// what it holds) goes then, and an operation it waited for completes into nothing.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <variant>

#include "engine/AsyncOperation.h"

namespace VornEngine {

using RoutineId = int64_t;

struct NextFrame {};
struct WaitSeconds {
    float seconds;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // What the routine waits for: the next frame, a game time, or an operation.
    using Wait = std::variant<std::monostate, int64_t /*frame*/, double /*game time*/, AsyncOperationPtr>;

    struct FrameAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    struct SecondsAwaiter {
        float seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    struct OperationAwaiter {
        AsyncOperationPtr op;
        bool await_ready() const noexcept { return !op || op->isDone(); }
        void await_suspend(Handle h) noexcept { h.promise().wait = op; }
        void await_resume() const noexcept {}
    };
    // Gives a copy of the result, so that several routines may wait for one operation. Waiting
    // for a null operation throws std::logic_error (which ends the routine, logged).
    template <class T>
    struct ResultAwaiter {
        std::shared_ptr<AsyncResult<T>> op;
        bool await_ready() const {
            if (!op) throw std::logic_error("routine: waits for no operation");
            return op->isDone();
        }
        void await_suspend(Handle h) noexcept { h.promise().wait = AsyncOperationPtr(op); }
        T await_resume() const { return op->result(); }
    };

    struct promise_type {
        Wait wait;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        FrameAwaiter await_transform(NextFrame) { return {}; }
        SecondsAwaiter await_transform(WaitSeconds w) { return {w.seconds}; }
        OperationAwaiter await_transform(AsyncOperationPtr op) { return {std::move(op)}; }
        template <class T>
        ResultAwaiter<T> await_transform(std::shared_ptr<AsyncResult<T>> op) {
            return {std::move(op)};
        }
    };

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // True when the routine may run now (its wait is over).
    bool Ready() const;
    // Runs the routine up to its next wait; returns false once it has finished.
    bool Resume();
    bool Done() const { return !handle_ || handle_.done(); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace VornEngine
