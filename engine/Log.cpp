/*
 * Sends log messages to stderr and to subscribers. Write echoes at once on the calling thread, but
 * subscribers are called on the main thread: directly when Write runs there, otherwise through a
 * task posted to it. The switches and the subscriber list live in one shared state.
 */
#include "engine/Log.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>

#include "engine/Event.h"
#include "engine/MainThread.h"

namespace VornEngine {
namespace {

struct LogState {
    // Atomic, because Write reads both switches on whichever thread logs.
    std::atomic<bool> enabled{true};
    std::atomic<bool> echo{true};
    Event<const std::string&, const std::string&, LogType> subscribers;
};

LogState& state() {
    static LogState s;
    return s;
}

void Deliver(LogType type, const std::string& message, const std::string& stack) {
    state().subscribers.Raise(message, stack, type);
}

}  // namespace

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    auto& s = state();
    // Turning logging off stops the echo as well as the subscribers.
    if (!s.enabled) return;
    if (s.echo) {
        static std::mutex echoMutex;
        std::lock_guard lock(echoMutex);
        // The precision bounds the output, since a string_view need not end in a zero.
        std::fprintf(stderr, "[%s] %.*s\n", Log::TypeName(type), static_cast<int>(message.size()),
                     message.data());
    }
    // Copies are needed because the caller's text may be gone by the time a posted task runs.
    std::string text(message), stack(stackTrace);
    if (MainThread::IsMainThread()) {
        Deliver(type, text, stack);
    } else {
        MainThread::Post(
            [type, text = std::move(text), stack = std::move(stack)] { Deliver(type, text, stack); });
    }
}

int Log::Subscribe(Handler handler) {
    // A subscriber that throws must not reach the code that logged: that is often an engine
    // callback's own error handler, and the throw would leave the frame loop.
    return state().subscribers.Subscribe(
        [handler = std::move(handler)](const std::string& message, const std::string& stack, LogType type) {
            try {
                handler(message, stack, type);
            } catch (const std::exception& e) {
                // Printed directly: logging it would call the same subscriber again, and one that
                // throws each time would recurse without end.
                std::fprintf(stderr, "[exception] log subscriber: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "[exception] log subscriber: unknown exception\n");
            }
        });
}
void Log::Unsubscribe(int id) {
    state().subscribers.Unsubscribe(id);
}
void Log::SetEnabled(bool enabled) {
    state().enabled = enabled;
}
bool Log::enabled() {
    return state().enabled;
}
void Log::SetEcho(bool echo) {
    state().echo = echo;
}

const char* Log::TypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "error";
        case LogType::Assert:
            return "assert";
        case LogType::Warning:
            return "warning";
        case LogType::Exception:
            return "exception";
        case LogType::Log:
            break;
    }
    return "info";
}

// The echo switch keeps its setting.
void Log::Reset() {
    state().subscribers.Clear();
    state().enabled = true;
}

}  // namespace VornEngine
