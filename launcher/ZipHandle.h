#pragma once
// Runs one unzip per call on a worker thread of its own, counting the archive's entries so that
// it can report progress. Both callbacks run on the worker: zero or more pro_cb(current, total),
// one for each file written, then exactly one cb(result). Callers post their work to the main
// thread. The workers are the engine's (WorkerThreads): joined at engine shutdown (or by
// JoinAll), never detached.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class Launcher;

class ZipHandle {
public:
    // One request, carried to the worker.
    struct ZipParam {
        std::string filePathName;                // used when `bs` is absent
        std::optional<std::vector<uint8_t>> bs;  // the whole archive in memory
        std::string outputPath;
        std::function<void(bool)> cb;
        std::function<void(int64_t, int64_t)> pro_cb;
    };

    ZipHandle() = default;

    // The running launcher; the unzip does not read it.
    static Launcher* launcher;

    // Both return at once; `cb` and `pro_cb` may be empty.
    static void UnzipFileAsync(std::string filePathName, std::string outputPath, std::function<void(bool)> cb,
                               std::function<void(int64_t, int64_t)> pro_cb);
    static void UnzipFileAsync(std::vector<uint8_t> filePathName, std::string outputPath,
                               std::function<void(bool)> cb, std::function<void(int64_t, int64_t)> pro_cb);

    // Waits for every worker started so far, and for those they start meanwhile (the engine's
    // WorkerThreads::JoinAll, which also joins workers other than the unzips).
    static void JoinAll();

private:
    static void Start(ZipParam param);
    static void UnzipFile(ZipParam& param);
};
