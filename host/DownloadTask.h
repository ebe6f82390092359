#pragma once
// One resumable download of a file into a folder. The body streams into a partial file
// (target + ".temp") that survives interruptions; the next attempt resumes it with a Range
// request guarded by If-Range with the validator (ETag or Last-Modified) of the answer that
// began it, kept as an extended attribute of the partial file (or, on a file system without
// them, in target + ".temp.tag"). A complete body is checked against the server's
// "content-md5" (unless the service's verification switch is off) before it replaces the
// target in one rename. An answer is written only where it can be placed and only when its end
// can be told (a length, or a chunked body), up to the service's largest file, and not when the
// folder lacks the room for the length declared.
// The task reports through its callbacks and ends exactly once; Downloader starts tasks.
// Main thread only (the HTTP client delivers everything there). C++ callers read how it ended
// as a DownloadResult (`completion()`, awaitable by a routine); the status texts stay for Lua
// and the log.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/AsyncOperation.h"
#include "engine/HttpClient.h"

namespace Fwk::Util {

// How a download ended.
enum class DownloadResult {
    Finished,            // "Streaming finished!": the complete file is at the path
    Refused,             // a name that leaves its folder or whose files overlap those of a download in
                         // flight, an address that cannot be sent, a file longer than allowed: a retry
                         // at once does not mend it
    Downing,             // the target is already being downloaded (told by the registry; no task)
    HeadersError,        // the answer gave no readable length and no chunks ("OnHeadersError")
    ServerError,         // an error status from the server
    VerifyFailed,        // the file's digest differs from "content-md5"
    NotPlaced,           // the complete body could not be closed or renamed to the target
    Failed,              // the request failed, its body fell short, or it could not be written
    Aborted,             // "Aborted"
    ConnectionTimedOut,  // "ConnectionTimedOut"
    TimedOut,            // "TimedOut"
};
// The result's name as written above ("Finished", "Refused", ...), for the log.
const char* DownloadResultName(DownloadResult result);
// The word the error callback receives for the result ("downing", "Aborted", ...); null when it
// receives none or the status text itself.
const char* DownloadResultWord(DownloadResult result);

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
    bool ended() const { return state_ == State::Ended; }
    // Completes once, with how the task ended, after its callbacks have run.
    const VornEngine::AsyncResultPtr<DownloadResult>& completion() const { return completion_; }

private:
    friend class Downloader;
    // Created → Requesting (sent) → Receiving (a success answer whose body goes to the partial
    // file) → Ended; any state may end.
    enum class State { Created, Requesting, Receiving, Ended };
    // How the partial file is opened at the first fragment.
    enum class Open { Append, Anew };

    float last_downloadProgress = 0;
    std::string status;
    float progress = 0;
    int64_t downloadProgress = 0;
    int64_t downloadLength = 0;

    void OnHeaders(VornEngine::HttpResponse& response);
    void OnData(VornEngine::HttpResponse& response, std::string_view fragment);
    void OnFinished(VornEngine::HttpRequest& request, VornEngine::HttpResponse* response);
    void FinishBody(VornEngine::HttpResponse& response);
    // Ends the task once, as the ending table has it for `result`: the status text (`detail`
    // replaces it and is logged as a warning), the partial file closed, the registry's entry
    // released, the reports, then the completion. Later endings (the abort of an already
    // reported request) are silent.
    void End(DownloadResult result, std::string detail = {});
    void StartOver();
    // Ends the task at the headers or in the body: the reason logged, the request aborted.
    void Refuse(DownloadResult result, const std::string& why, bool dropPartial);
    bool RoomFor(int64_t bytes) const;
    bool OpenPartial();
    void ClosePartial();
    void DropPartial();
    void WriteValidator(const VornEngine::HttpResponse& response);
    void StoreValidator(const std::string& validator);
    std::string ReadValidator() const;

    std::string target_;   // dir + "/" + filename
    std::string partial_;  // target_ + ".temp"
    std::string tagFile_;  // partial_ + ".tag", where the file system keeps no attributes
    // The validator of the answer that begins the partial file, until it is stored with it.
    std::optional<std::string> validatorToStore_;
    int64_t resumeFrom_ = 0;       // length of the partial file when the request went out
    int64_t maxBytes_ = 0;         // the service's largest file when the task started
    bool lengthKnown_ = false;     // the answer gave the file's length (else its chunked body ends it)
    bool tagFileMayExist_ = true;  // a partial file was there at the start, or this task wrote a tag
    Open open_ = Open::Append;
    State state_ = State::Created;
    std::FILE* file_ = nullptr;
    std::string errorBody_;          // the first bytes of an error answer's body
    std::function<void()> onEnded_;  // the registry lets go of the task
    VornEngine::AsyncResultPtr<DownloadResult> completion_ =
        VornEngine::AsyncResult<DownloadResult>::Create();
};

}  // namespace Fwk::Util
