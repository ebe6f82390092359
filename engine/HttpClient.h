#pragma once
// The engine's HTTP client: GET and POST over libcurl's multi interface, driven by the frame
// loop's poll on the main thread. Every handler (headers, body fragments, completion) runs on
// the main thread in the frame loop, in a frame's poll or while the paced loop waits for its
// next frame, never inside the call that sent or aborted the request. A request sent from a
// handler goes out in the same poll, so a chain of downloads does not cost a frame per link. Only http and
// https are allowed (redirects included); certificate checks stay on; connect and low-speed time-outs are
// always set (the low-speed limit is a client setting that every new request starts from).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/EnumNames.h"

namespace VornEngine {

enum class HttpMethod { Get, Post };

// Initial (made), Queued (sent, waiting for the poll), Processing (on the wire), then exactly
// one end state.
enum class HttpRequestState {
    Initial,
    Queued,
    Processing,
    Finished,
    Error,
    Aborted,
    ConnectionTimedOut,
    TimedOut
};

inline constexpr EnumName<HttpRequestState> kHttpRequestStateNames[] = {
    {HttpRequestState::Initial, "Initial"},
    {HttpRequestState::Queued, "Queued"},
    {HttpRequestState::Processing, "Processing"},
    {HttpRequestState::Finished, "Finished"},
    {HttpRequestState::Error, "Error"},
    {HttpRequestState::Aborted, "Aborted"},
    {HttpRequestState::ConnectionTimedOut, "ConnectionTimedOut"},
    {HttpRequestState::TimedOut, "TimedOut"},
};

// The state's name from kHttpRequestStateNames.
const char* HttpRequestStateName(HttpRequestState state);

class HttpResponse {
public:
    int statusCode() const { return statusCode_; }
    // The reason phrase of the status line ("" when the server gave none).
    const std::string& message() const { return message_; }
    bool isSuccess() const { return statusCode_ >= 200 && statusCode_ < 300; }
    // The body comes in chunks (the last transfer coding is "chunked"): its end is marked, so
    // a body without a length can still be told complete.
    bool isChunked() const;

    // In the order received; names as the server wrote them, values trimmed.
    const std::vector<std::pair<std::string, std::string>>& headers() const { return headers_; }
    // Header lookups ignore the case of the name.
    bool HasHeader(std::string_view name) const;
    std::optional<std::string> GetFirstHeaderValue(std::string_view name) const;
    std::vector<std::string> GetHeaderValues(std::string_view name) const;

    // The whole body; empty for a streamed request, whose body went to its data handler.
    const std::string& data() const { return data_; }

private:
    friend class HttpClient;
    int statusCode_ = 0;
    std::string message_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::string data_;
};

struct HttpResult;

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    using Ptr = std::shared_ptr<HttpRequest>;
    // `response` is the final response when one arrived (also for a failed transfer), else null.
    using FinishedHandler = std::function<void(HttpRequest& request, HttpResponse* response)>;
    using HeadersHandler = std::function<void(HttpRequest& request, HttpResponse& response)>;
    using DataHandler =
        std::function<void(HttpRequest& request, HttpResponse& response, std::string_view fragment)>;

    static Ptr Create(HttpMethod method, std::string url, FinishedHandler onFinished = nullptr);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Settings; they are read when the request goes out.
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::string rawData;               // the body of a POST
    bool disableCache = false;         // asks every cache on the way for a fresh answer
    size_t streamFragmentSize = 4096;  // largest fragment handed to onStreamingData
    double connectTimeout = 20;        // seconds to connect (and finish the TLS handshake)
    double timeout = 0;                // seconds for the whole request; 0: no bound
    int64_t lowSpeedLimit;             // bytes per second below which...
    double lowSpeedTime;               // ...for this many seconds the transfer times out; 0: off
    int maxRedirects = 5;              // 0: redirects are not followed
    // Largest body kept, in bytes; 0: no bound. A body declared or grown longer ends the request
    // in state Error at once, with bodyTooLarge() set. Not applied to a streamed body.
    size_t maxBodySize = 0;

    // Handlers. With onStreamingData set the body is streamed to it and not kept.
    HeadersHandler onHeadersReceived;  // once, for the final response
    DataHandler onStreamingData;
    FinishedHandler onFinished;  // once, at the end, whatever the end

    // Replaces every value of the header (an empty value removes it).
    void SetHeader(const std::string& name, const std::string& value);
    void AddHeader(const std::string& name, const std::string& value);
    std::optional<std::string> GetHeader(std::string_view name) const;

    // Queues the request for the next poll (main thread only). A request goes out once; a second
    // Send throws std::logic_error.
    void Send();
    // Send for a routine: the result completes once, on the main thread, when the request has
    // ended, after onFinished (which still runs when set).
    AsyncResultPtr<HttpResult> SendAsync();
    // Ends the request in state Aborted: no handler but onFinished runs after it, at the next
    // poll. Safe to call twice, and after the end (then it does nothing).
    void Abort();

    HttpRequestState state() const { return state_; }
    bool isDone() const;
    // The response whose headers have arrived, or null.
    HttpResponse* response() const { return response_.get(); }
    // For state Error: what failed ("Couldn't connect to server") and the details.
    const std::string& errorMessage() const { return errorMessage_; }
    const std::string& errorDetail() const { return errorDetail_; }
    // The request ended because its body passed maxBodySize.
    bool bodyTooLarge() const { return bodyTooLarge_; }

private:
    friend class HttpClient;
    HttpRequest(HttpMethod m, std::string u);

    std::vector<std::pair<std::string, std::string>> requestHeaders_;
    HttpRequestState state_ = HttpRequestState::Initial;
    std::unique_ptr<HttpResponse> response_;
    bool headersFired_ = false;
    bool completed_ = false;
    bool bodyTooLarge_ = false;
    void* easy_ = nullptr;        // CURL*
    void* headerList_ = nullptr;  // curl_slist*
    std::string errorMessage_;
    std::string errorDetail_;
    std::unique_ptr<char[]> errorBuffer_;
};

// How a request ended, as a routine that waited for it sees it.
struct HttpResult {
    std::shared_ptr<HttpRequest> request;  // the ended request; its response stays readable

    HttpRequestState state() const { return request->state(); }
    // The final response when one arrived, else null.
    HttpResponse* response() const { return request->response(); }
    // Finished with a success status.
    bool succeeded() const {
        return state() == HttpRequestState::Finished && response() && response()->isSuccess();
    }
};

// The client's shared state: the multi handle, the queue and the poll.
class HttpClient {
public:
    // The longest a frame's poll keeps pumping while transfers make progress or a handler
    // starts the next request, in seconds. The default is three quarters of a frame at the
    // target frame rate (60 frames per second when none is set).
    static void SetPollBudget(std::optional<double> seconds);
    static double pollBudget();

    // A transfer that moves fewer than `bytesPerSecond` for `seconds` ends TimedOut. Requests
    // take the setting when they are created; nullopt restores the default (64 bytes a second
    // over 30 seconds).
    struct LowSpeed {
        int64_t bytesPerSecond = 64;
        double seconds = 30;
    };
    static void SetLowSpeed(std::optional<LowSpeed> lowSpeed);
    static LowSpeed lowSpeed();

    // True when `url` parses as an http or https address with a host: one that the client can
    // send at all (whether anything answers there is another matter).
    static bool CanRequest(const std::string& url);

    // One poll; the frame loop runs it (registered on the first Send).
    static void Poll();
    // Until `until`, transfers in flight move on and their handlers run, the client waiting on
    // its sockets in between; returns at once when none is in flight. The paced frame loop
    // spends the rest of each frame here (registered on the first Send).
    static void WaitUntil(std::chrono::steady_clock::time_point until);
    // Requests sent and not yet ended.
    static size_t ActiveCount();
    // Aborts every request, runs their completions now and closes the idle connections (the
    // engine's shutdown does this).
    static void AbortAll();

private:
    friend class HttpRequest;
    struct State;
    static State& Get();
    static void Register(State& s);
    static void Enqueue(HttpRequest::Ptr request);
    static void EnqueueAbort(HttpRequest::Ptr request);
    // Pumps the transfers until `deadline`; a frame's poll (`untilDeadline` false) ends early once
    // nothing has moved for a moment.
    static void Pump(std::chrono::steady_clock::time_point deadline, bool untilDeadline);
    static bool StartPending(State& s);
    static bool FinishAborted(State& s);
    static bool ReadDone(State& s);
    static void Start(State& s, const HttpRequest::Ptr& request);
    static void Complete(State& s, const HttpRequest::Ptr& request, int curlCode);
    static void FireHeaders(HttpRequest& request);
    static size_t OnHeader(char* buffer, size_t size, size_t count, void* user);
    static size_t OnWrite(char* buffer, size_t size, size_t count, void* user);
};

}  // namespace VornEngine
