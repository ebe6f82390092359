#pragma once
// An unzip of ZipHandle as an operation: the result, for a routine to wait for. The unzip runs on
// ZipHandle's worker; its progress and its end reach the main thread through the post queue, in
// the order the worker reported them, and the result completes there once.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"

enum class UnzipResult { Unzipped, Failed };

class UnzipOperation {
public:
    // (files written, files in the archive), on the main thread; it runs while the caller's
    // routine waits, so it must not reach anything that may be gone by then without checking.
    using Progress = std::function<void(int64_t current, int64_t total)>;

    // The archive at `archivePath`, or held in memory, unpacked into `outputPath`.
    static VornEngine::AsyncResultPtr<UnzipResult> Start(std::string archivePath, std::string outputPath,
                                                         Progress progress = nullptr);
    static VornEngine::AsyncResultPtr<UnzipResult> Start(std::vector<uint8_t> archive, std::string outputPath,
                                                         Progress progress = nullptr);
};
