/*
 * Turns ZipHandle's worker callbacks into one result that the main thread completes. Each Start
 * form creates the result, wraps it with PostBack and hands both callbacks to the worker, then
 * returns without waiting. The posted closures carry their own copies of the result pointer.
 */
#include "launcher/UnzipOperation.h"

#include <memory>

#include "engine/MainThread.h"
#include "launcher/ZipHandle.h"

using namespace VornEngine;

namespace {

// The worker's two callbacks, each posting to the main thread before it touches anything.
struct Posting {
    std::function<void(bool)> done;
    // Left empty when the caller wants no progress, which ZipHandle tests before each call.
    std::function<void(int64_t, int64_t)> progress;
};

Posting PostBack(const AsyncResultPtr<UnzipResult>& result, UnzipOperation::Progress progress) {
    Posting p;
    p.done = [result](bool ok) {
        MainThread::Post(
            [result, ok] { result->Complete(ok ? UnzipResult::Unzipped : UnzipResult::Failed); });
    };
    if (progress) {
        // One shared function object serves every posted call, so a post copies a pointer and not
        // the callback.
        auto shared = std::make_shared<UnzipOperation::Progress>(std::move(progress));
        p.progress = [shared, result](int64_t current, int64_t total) {
            MainThread::Post([shared, result, current, total] {
                if (result->isDone()) return;
                // A zero total would divide by zero; 3 of 4 gives 0.75.
                if (total > 0) result->SetProgress(static_cast<float>(current) / static_cast<float>(total));
                (*shared)(current, total);
            });
        };
    }
    return p;
}

}  // namespace

AsyncResultPtr<UnzipResult> UnzipOperation::Start(std::string archivePath, std::string outputPath,
                                                  Progress progress) {
    auto result = AsyncResult<UnzipResult>::Create();
    Posting p = PostBack(result, std::move(progress));
    ZipHandle::UnzipFileAsync(std::move(archivePath), std::move(outputPath), std::move(p.done),
                              std::move(p.progress));
    return result;
}

AsyncResultPtr<UnzipResult> UnzipOperation::Start(std::vector<uint8_t> archive, std::string outputPath,
                                                  Progress progress) {
    auto result = AsyncResult<UnzipResult>::Create();
    Posting p = PostBack(result, std::move(progress));
    ZipHandle::UnzipFileAsync(std::move(archive), std::move(outputPath), std::move(p.done),
                              std::move(p.progress));
    return result;
}
