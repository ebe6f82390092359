/*
 * Runs coroutines by polling: an awaiter stores its wait in the promise, Ready checks it against
 * the engine's frame count, game time or an operation, and Resume runs on to the next wait. The
 * Routine owns the coroutine frame, and a moved-from one holds null.
 */
#include "engine/Routine.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace VornEngine {

void Routine::FrameAwaiter::await_suspend(Handle h) noexcept {
    h.promise().wait = Engine::Get().frameCount() + 1;
}

void Routine::SecondsAwaiter::await_suspend(Handle h) noexcept {
    h.promise().wait = Engine::Get().time() + static_cast<double>(seconds);
}

// Logging without rethrowing lets the coroutine reach its final suspend, so Done() turns true.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("routine: ") + e.what());
    } catch (...) {
        Log::Exception("routine: unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::Ready() const {
    if (Done()) return false;
    const Wait& w = handle_.promise().wait;
    // A NextFrame awaited in frame 10 stores 11, so it is not ready again within frame 10.
    if (auto* frame = std::get_if<int64_t>(&w)) return Engine::Get().frameCount() >= *frame;
    // Frame times are floats summed in double: a wait of exactly n frames must not miss by rounding.
    if (auto* at = std::get_if<double>(&w)) return Engine::Get().time() >= *at - 1e-6;
    if (auto* op = std::get_if<AsyncOperationPtr>(&w)) return !*op || (*op)->isDone();
    return true;
}

bool Routine::Resume() {
    if (Done()) return false;
    // Cleared before resuming, because the coroutine stores its next wait while it runs.
    handle_.promise().wait = std::monostate{};
    handle_.resume();
    return !handle_.done();
}

}  // namespace VornEngine
