#pragma once
// The engine's web request: one GET of a file inside the package (an absolute "file://" URI) or
// of an http or https address, waited for as an AsyncOperation. The result says whether it
// succeeded; the body is kept as bytes and as text. Completion comes on the main thread in a
// later frame, never inside SendWebRequest.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/HttpClient.h"

namespace VornEngine {

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };
    using Ptr = std::shared_ptr<WebRequest>;

    static Ptr Get(std::string uri);
    // "file://" + the absolute form of `path`, percent-encoded where a URI needs it.
    static std::string FileUri(const std::string& path);

    // Starts the request (once; later calls return the same operation).
    AsyncOperationPtr SendWebRequest();
    void Abort();

    const std::string& uri() const { return uri_; }
    bool isDone() const { return op_ && op_->isDone(); }
    Result result() const { return result_; }
    bool succeeded() const { return result_ == Result::Success; }
    // Why it failed ("" on success).
    const std::string& error() const { return error_; }
    // The HTTP status; 200 for a file that was read; 0 when no answer came.
    int64_t responseCode() const { return responseCode_; }

    std::vector<uint8_t> bytes() const { return std::vector<uint8_t>(body_.begin(), body_.end()); }
    const std::string& rawBody() const { return body_; }
    // The body as UTF-8 text, without a leading byte-order mark.
    std::string text() const;

private:
    explicit WebRequest(std::string uri) : uri_(std::move(uri)) {}
    void ReadFile();
    void Finish(Result result, std::string error);

    std::string uri_;
    AsyncOperationPtr op_;
    HttpRequest::Ptr http_;
    Result result_ = Result::InProgress;
    std::string error_;
    int64_t responseCode_ = 0;
    std::string body_;
    bool aborted_ = false;
};

}  // namespace VornEngine
