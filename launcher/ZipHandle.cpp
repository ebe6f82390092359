/*
 * Runs an unzip on a worker and sees to it that the completion callback is called once. Both
 * public forms fill a ZipParam and pass it to Start, which shares it with the worker; there
 * UnzipFile counts the entries, then lets ZipUtility unpack them and call back through finish. A
 * failure to start, to count or to unpack ends as a false result.
 */
#include "launcher/ZipHandle.h"

#include <memory>

#include "engine/Log.h"
#include "engine/WorkerThreads.h"
#include "engine/ZipArchive.h"
#include "launcher/ZipUtility.h"

using VornEngine::Log;
using VornEngine::ZipArchive;

Launcher* ZipHandle::launcher = nullptr;

namespace {

constexpr const char* kLog = "[ZipHandle.UnzipFile]: ";
// An archive that cannot be opened for counting is logged as the unzip form would log it.
constexpr const char* kPathFormLog = "[ZipUtility.UnzipFile@@]: ";
constexpr const char* kBytesFormLog = "[ZipUtility.UnzipFile]: ";

// Logs what the callback throws, so that it can neither leave the worker function nor lead to a
// second report.
void Report(const std::function<void(bool)>& cb, bool result) {
    if (!cb) return;
    try {
        cb(result);
    } catch (const std::exception& e) {
        Log::Error(std::string(kLog) + "completion callback: " + e.what());
    } catch (...) {
        Log::Error(std::string(kLog) + "completion callback: unknown exception");
    }
}

}  // namespace

void ZipHandle::UnzipFileAsync(std::string filePathName, std::string outputPath, std::function<void(bool)> cb,
                               std::function<void(int64_t, int64_t)> pro_cb) {
    ZipParam param;
    param.filePathName = std::move(filePathName);
    param.outputPath = std::move(outputPath);
    param.cb = std::move(cb);
    param.pro_cb = std::move(pro_cb);
    Start(std::move(param));
}

void ZipHandle::UnzipFileAsync(std::vector<uint8_t> filePathName, std::string outputPath,
                               std::function<void(bool)> cb, std::function<void(int64_t, int64_t)> pro_cb) {
    ZipParam param;
    // A present bs, even one of zero bytes, selects the in-memory form.
    param.bs = std::move(filePathName);
    param.outputPath = std::move(outputPath);
    param.cb = std::move(cb);
    param.pro_cb = std::move(pro_cb);
    Start(std::move(param));
}

void ZipHandle::JoinAll() {
    VornEngine::WorkerThreads::JoinAll();
}

void ZipHandle::Start(ZipParam param) {
    // Shared so that the request is still here for the false report when the worker cannot start.
    auto shared = std::make_shared<ZipParam>(std::move(param));
    try {
        VornEngine::WorkerThreads::Start([shared] { UnzipFile(*shared); });
    } catch (const std::exception& e) {
        // No worker: the caller still gets its one completion.
        Log::Error(std::string(kLog) + "cannot start a worker: " + e.what());
        Report(shared->cb, false);
    }
}

void ZipHandle::UnzipFile(ZipParam& param) {
    bool reported = false;
    // Every path ends here. Copies of this lambda share the one flag by reference, so the first
    // result wins.
    auto finish = [&](bool result) {
        if (reported) return;
        reported = true;
        Report(param.cb, result);
    };
    try {
        int64_t count = 0;
        try {
            // This archive serves only for the count and is gone before ZipUtility opens its own.
            count = (param.bs ? ZipArchive::FromBytes(param.bs->data(), param.bs->size())
                              : ZipArchive::FromFile(param.filePathName))
                        .count();
        } catch (const std::exception& e) {
            Log::Error(std::string(param.bs ? kBytesFormLog : kPathFormLog) + e.what());
            finish(false);
            return;
        }
        int64_t c_count = 0;
        ZipUtility::UnzipCallback callback;
        callback.OnPre = [](const ZipEntry&) {};
        // Runs for written files only: with 5 entries of which 2 are folders, the last call is (3,
        // 5). An exception from pro_cb fails the unzip, as ZipUtility handles it like a write
        // error.
        callback.OnPost = [&](const ZipEntry&) {
            ++c_count;
            if (param.pro_cb) param.pro_cb(c_count, count);
        };
        callback.OnFinish = finish;
        if (param.bs)
            ZipUtility::UnzipFile(*param.bs, param.outputPath, "", &callback);
        else
            ZipUtility::UnzipFile(param.filePathName, param.outputPath, "", &callback);
    } catch (const std::exception& e) {
        Log::Error(std::string(kLog) + e.what());
    } catch (...) {
        Log::Error(std::string(kLog) + "unknown exception");
    }
    // Does nothing after a reported result; it covers the exceptions caught above.
    finish(false);
}
