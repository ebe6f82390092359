#pragma once
// The background thread of asynchronous bundle and asset loads. Jobs run one at a time in the
// order they were queued, so the completions that they post to the main thread arrive there in
// start order. The thread starts with the first job and is joined by Stop (the engine's shutdown):
// the job under way finishes, queued jobs are dropped and their requests are completed by their
// owner instead.
#include <functional>

namespace VornEngine {

class BundleWorker {
public:
    static void Queue(std::function<void()> job);
    static void Stop();
    // Blocks until every job queued so far has run (tests, and tools that need the results
    // now); their completions then wait in the post queue for the next frame. Not on the worker.
    static void Flush();
};

}  // namespace VornEngine
