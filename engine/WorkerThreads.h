#pragma once
// The engine's worker threads: each job runs on a new thread of its own, and every thread is
// joined at engine shutdown (a shutdown hook), by JoinAll, or at process exit, never detached.
// Start may be called from any thread, also from a worker. Results reach the main thread only
// through the post queue (MainThread::Post), in the order they were posted: Run does that for a
// job with a result; a job started with Start posts what it needs itself. A job never waits for
// the main thread: shutdown waits for the job.
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/MainThread.h"

namespace VornEngine {

class WorkerThreads {
public:
    // Runs `body` on a new thread. Throws std::system_error when no thread can be made.
    static void Start(std::function<void()> body);

    // Runs `work` on a new thread, then `done` on the main thread, through the post queue, with
    // what `work` returned; `done` gets nothing when `work` threw or no thread could be made, so
    // it runs exactly once either way.
    template <class Work, class Done>
    static void Run(Work work, Done done);

    // Waits for every thread started so far, and for those they start meanwhile. Not from a
    // worker.
    static void JoinAll();
    // Threads started and not yet joined (finished ones included until the next Start or join).
    static size_t Count();

private:
    static void LogFailure(const char* what);
};

template <class Work, class Done>
void WorkerThreads::Run(Work work, Done done) {
    using Result = std::invoke_result_t<Work&>;
    auto finish = std::make_shared<Done>(std::move(done));
    auto post = [finish](std::optional<Result> result) {
        auto shared = std::make_shared<std::optional<Result>>(std::move(result));
        MainThread::Post([finish, shared] { (*finish)(std::move(*shared)); });
    };
    try {
        Start([work = std::make_shared<Work>(std::move(work)), post] {
            std::optional<Result> result;
            try {
                result.emplace((*work)());
            } catch (const std::exception& e) {
                LogFailure(e.what());
            } catch (...) {
                LogFailure("unknown exception");
            }
            post(std::move(result));
        });
    } catch (const std::exception& e) {
        LogFailure(e.what());
        post(std::nullopt);
    }
}

}  // namespace VornEngine
