#pragma once
// One resumable download of a file into a folder. The body streams into a partial file
// (target + ".temp") that survives interruptions; the next attempt resumes it with a Range
// request guarded by If-Range with the validator (ETag or Last-Modified) of the answer that
// began it, kept as an extended attribute of the partial file (or, on a file system without
// them, in target + ".temp.tag"). A complete body is checked against the server's
// "content-md5" (unless the service's verification switch is off) before it replaces the
// target in one rename.
// The task reports through its callbacks and ends exactly once; Downloader starts tasks.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/HttpClient.h"

namespace Fwk::Util {

class DownloadTask : public std::enable_shared_from_this<DownloadTask> {
public:
    using FinishFunc = std::function<void(std::string status, std::string path)>;
    using ProcessFunc = std::function<void(float fraction)>;
    using ErrorFunc = std::function<void(std::string status)>;
    using ProcessExFunc =
        std::function<void(float fraction, float received, float total, float speed, float delta)>;

    static constexpr int32_t kDefaultFragmentSize = 204'800;
    static constexpr size_t kErrorBodyLimit = 4096;

    DownloadTask(std::string url, std::string dir, std::string filename,
                 int32_t fragmentSize = kDefaultFragmentSize);
    ~DownloadTask();
    DownloadTask(const DownloadTask&) = delete;
    DownloadTask& operator=(const DownloadTask&) = delete;

    std::string URL;
    std::string dir;
    std::string filename;
    FinishFunc finish_func;
    ProcessFunc process_func;
    ErrorFunc error_func;
    ProcessExFunc processEx_func;
    int64_t last_receive_time;             // UTC ticks of the last fragment; the creation time before one
    VornEngine::HttpRequest::Ptr request;  // the running request; cleared when it ends
    int32_t fragmentSize;

    // Starts the request (once).
    void StreamLargeFile();
    // Aborts the running request, which then ends "Aborted"; nothing once it has ended.
    void Abort();

    const std::string& getStatus() const { return status; }
    float getProgress() const { return progress; }
    int64_t getDownloadProgress() const { return downloadProgress; }
    int64_t getDownloadLength() const { return downloadLength; }
    bool ended() const { return ended_; }

private:
    friend class Downloader;
    float last_downloadProgress = 0;
    std::string status;
    float progress = 0;
    int64_t downloadProgress = 0;
    int64_t downloadLength = 0;

    void OnHeaders(VornEngine::HttpResponse& response);
    void OnData(VornEngine::HttpResponse& response, std::string_view fragment);
    void OnFinished(VornEngine::HttpRequest& request, VornEngine::HttpResponse* response);
    void FinishBody(VornEngine::HttpResponse& response);
    // Ends the task once: later endings (the abort of an already reported request) are silent.
    bool End();
    void ReportError(const std::string& status);
    void ReportFinish();
    void StartOver();
    bool OpenPartial();
    void ClosePartial();
    void DropPartial();
    void WriteValidator(const VornEngine::HttpResponse& response);
    void StoreValidator();
    std::string ReadValidator() const;

    std::string target_;     // dir + "/" + filename
    std::string partial_;    // target_ + ".temp"
    std::string tagFile_;    // partial_ + ".tag", where the file system keeps no attributes
    std::string validator_;  // of the answer that begins the partial file
    bool validatorPending_ = false;
    int64_t resumeFrom_ = 0;  // length of the partial file when the request went out
    bool truncate_ = false;   // the answer begins the partial file anew
    bool started_ = false;
    bool ended_ = false;
    bool bodyWanted_ = false;  // a success answer whose body goes to the partial file
    std::FILE* file_ = nullptr;
    std::string errorBody_;          // the first bytes of an error answer's body
    std::function<void()> onEnded_;  // the registry lets go of the task
};

}  // namespace Fwk::Util
