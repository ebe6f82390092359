/*
 * Runs HTTP requests on one libcurl multi handle, driven by the engine's poller and idle waiter.
 * Send puts a request in the pending list; Pump starts it, lets libcurl move data, and collects
 * finished transfers. During that step OnHeader and OnWrite fill the response and call the
 * request's handlers. Every sent request ends in Complete, which sets the final state, frees the
 * libcurl handle and calls onFinished once. The lists in State hold shared pointers, which keep a
 * request alive while libcurl holds raw pointers to it.
 */
#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/EngineCallback.h"
#include "engine/HttpHeaders.h"
#include "engine/MainThread.h"

namespace VornEngine {

namespace {

// Folds only the ASCII letters, so the result does not depend on the locale.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool IsEnd(HttpRequestState s) {
    return s == HttpRequestState::Finished || s == HttpRequestState::Error ||
           s == HttpRequestState::Aborted || s == HttpRequestState::ConnectionTimedOut ||
           s == HttpRequestState::TimedOut;
}

// Codes that libcurl follows when a Location header is present.
bool IsFollowedRedirect(int code) {
    return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

long Millis(double seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<long>(std::min(std::ceil(seconds * 1000), 2.0e9));
}

// True when `more` bytes would take the body past `limit`, or its declared length already does.
bool BodyPastLimit(const HttpResponse& response, size_t more, size_t limit) {
    // The first test guarantees that limit - more cannot wrap. With a limit of 100, 90 bytes
    // stored and 20 more, 90 > 80 reports the excess.
    if (more > limit || response.data().size() > limit - more) return true;
    if (!response.data().empty()) return false;  // the declared length was checked at the first piece
    auto declared = response.GetFirstHeaderValue("Content-Length");
    uint64_t length = 0;
    if (!declared) return false;
    // A length that is not entirely one number is ignored here; the count of received bytes still
    // applies.
    auto [end, ec] = std::from_chars(declared->data(), declared->data() + declared->size(), length);
    return ec == std::errc() && end == declared->data() + declared->size() && length > limit;
}

constexpr long kStreamBufferSize = 256 * 1024;
constexpr int kIdleWindowMs = 2;  // a poll that sees no progress this long ends

}  // namespace

const char* HttpRequestStateName(HttpRequestState state) {
    return NameOf(kHttpRequestStateNames, state);
}

// ---- HttpResponse ---------------------------------------------------------------------------

bool HttpResponse::HasHeader(std::string_view name) const {
    for (auto& [n, v] : headers_)
        if (SameName(n, name)) return true;
    return false;
}

std::optional<std::string> HttpResponse::GetFirstHeaderValue(std::string_view name) const {
    for (auto& [n, v] : headers_)
        if (SameName(n, name)) return v;
    return std::nullopt;
}

std::vector<std::string> HttpResponse::GetHeaderValues(std::string_view name) const {
    std::vector<std::string> out;
    for (auto& [n, v] : headers_)
        if (SameName(n, name)) out.push_back(v);
    return out;
}

// Only the last coding matters, taken from the last header of that name: "gzip, chunked" is
// chunked, "chunked, gzip" is not.
bool HttpResponse::isChunked() const {
    auto codings = GetHeaderValues("transfer-encoding");
    if (codings.empty()) return false;
    std::string_view last = codings.back();
    size_t comma = last.rfind(',');
    if (comma != std::string_view::npos) last.remove_prefix(comma + 1);
    return SameName(HttpHeaders::Trim(last), "chunked");
}

// ---- HttpRequest ----------------------------------------------------------------------------

HttpRequest::Ptr HttpRequest::Create(HttpMethod method, std::string url, FinishedHandler onFinished) {
    Ptr request(new HttpRequest(method, std::move(url)));
    request->onFinished = std::move(onFinished);
    return request;
}

// The low-speed settings are copied at construction, so a later SetLowSpeed does not change
// requests that already exist.
HttpRequest::HttpRequest(HttpMethod m, std::string u) : method(m), url(std::move(u)) {
    HttpClient::LowSpeed slow = HttpClient::lowSpeed();
    lowSpeedLimit = slow.bytesPerSecond;
    lowSpeedTime = slow.seconds;
}

// Frees what Complete did not; Complete nulls both pointers after freeing them, so nothing is
// freed twice.
HttpRequest::~HttpRequest() {
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
    if (headerList_) curl_slist_free_all(static_cast<curl_slist*>(headerList_));
}

// Replaces every header of that name, whatever its case; an empty value only removes them.
void HttpRequest::SetHeader(const std::string& name, const std::string& value) {
    std::erase_if(requestHeaders_, [&](auto& h) { return SameName(h.first, name); });
    if (!value.empty()) requestHeaders_.emplace_back(name, value);
}

// Keeps earlier headers of the same name, so a header can be sent more than once.
void HttpRequest::AddHeader(const std::string& name, const std::string& value) {
    requestHeaders_.emplace_back(name, value);
}

std::optional<std::string> HttpRequest::GetHeader(std::string_view name) const {
    for (auto& [n, v] : requestHeaders_)
        if (SameName(n, name)) return v;
    return std::nullopt;
}

// An aborted request has its final state before it is done: this turns true only in Complete, just
// before onFinished runs.
bool HttpRequest::isDone() const {
    return completed_;
}

void HttpRequest::Send() {
    if (!MainThread::IsMainThread()) throw std::logic_error("HttpRequest.Send: not on the main thread");
    if (state_ == HttpRequestState::Aborted && !completed_) {
        // Aborted before it went out: it still reports its end once, at the next poll.
        HttpClient::EnqueueAbort(shared_from_this());
        return;
    }
    if (state_ != HttpRequestState::Initial)
        throw std::logic_error("HttpRequest.Send: the request was already sent");
    state_ = HttpRequestState::Queued;
    HttpClient::Enqueue(shared_from_this());
}

// Wraps the present onFinished, which still runs first, and then completes the operation. Errors
// and aborts complete it too, so the caller has to look at the request's state. A handler assigned
// to onFinished afterwards would replace the wrapper and leave the operation pending.
AsyncResultPtr<HttpResult> HttpRequest::SendAsync() {
    auto op = AsyncResult<HttpResult>::Create();
    FinishedHandler previous = std::move(onFinished);
    onFinished = [op, previous = std::move(previous)](HttpRequest& r, HttpResponse* response) {
        if (previous) EngineCallback::Run([&] { previous(r, response); });
        op->Complete(HttpResult{r.shared_from_this()});
    };
    Send();
    return op;
}

// Only marks and queues the request; onFinished runs later from FinishAborted. That makes it
// usable inside a handler called by libcurl, where the handle must not be removed from the multi
// handle. A request not yet sent is just marked, and Send queues its end.
void HttpRequest::Abort() {
    if (completed_ || state_ == HttpRequestState::Aborted || IsEnd(state_)) return;
    bool sent = state_ != HttpRequestState::Initial;
    state_ = HttpRequestState::Aborted;
    if (sent) HttpClient::EnqueueAbort(shared_from_this());
}

// ---- HttpClient -----------------------------------------------------------------------------

struct HttpClient::State {
    CURLM* multi = nullptr;
    std::vector<HttpRequest::Ptr> pending;  // sent, not yet handed to libcurl
    std::vector<HttpRequest::Ptr> active;   // in the multi handle
    std::vector<HttpRequest::Ptr> aborted;  // to be removed and completed
    std::optional<double> budget;
    std::optional<HttpClient::LowSpeed> lowSpeed;
    bool registered = false;
    // Set while Pump runs, to turn away nested calls.
    bool inPoll = false;
    int64_t bytes = 0;   // body bytes of the current pass
    bool fired = false;  // a headers handler ran in the current pass

    State() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }
};

HttpClient::State& HttpClient::Get() {
    static State* state = new State();  // lives for the process; libcurl is never torn down
    return *state;
}

// Parses the address without sending anything. With no flags set libcurl does not guess a scheme,
// so "example.com/a" is refused.
bool HttpClient::CanRequest(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return false;
    bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    char* host = nullptr;
    if (ok && curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        std::string_view s(scheme);
        ok = (s == "http" || s == "https") && host[0] != 0;
    } else {
        ok = false;
    }
    // Both pointers start as null and curl_free ignores null, so this holds on every path.
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(u);
    return ok;
}

void HttpClient::SetPollBudget(std::optional<double> seconds) {
    Get().budget = seconds;
}

// Without a set budget a poll may take three quarters of a frame: 12.5 ms at 60 frames a second,
// 25 ms at 30. A negative budget counts as 0, which still gives one pass in Pump.
double HttpClient::pollBudget() {
    State& s = Get();
    if (s.budget) return std::max(0.0, *s.budget);
    int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
    return 0.75 / fps;
}

void HttpClient::SetLowSpeed(std::optional<LowSpeed> lowSpeed) {
    Get().lowSpeed = lowSpeed;
}

HttpClient::LowSpeed HttpClient::lowSpeed() {
    return Get().lowSpeed.value_or(LowSpeed{});
}

// An aborted request still counts until FinishAborted takes it out of its list.
size_t HttpClient::ActiveCount() {
    State& s = Get();
    return s.pending.size() + s.active.size();
}

// Hooks into the engine at the first queued request or abort, and only once, so a program that
// sends nothing has no poller.
void HttpClient::Register(State& s) {
    if (s.registered) return;
    s.registered = true;
    Engine::Get().AddPoller([] { Poll(); });
    Engine::Get().SetIdleWaiter([](std::chrono::steady_clock::time_point until) { WaitUntil(until); });
    Engine::Get().AddShutdownHook([] { AbortAll(); });
}

void HttpClient::Enqueue(HttpRequest::Ptr request) {
    State& s = Get();
    Register(s);
    s.pending.push_back(std::move(request));
}

void HttpClient::EnqueueAbort(HttpRequest::Ptr request) {
    State& s = Get();
    Register(s);
    // A request is listed once, even if Send is called again after an early abort.
    if (std::find(s.aborted.begin(), s.aborted.end(), request) == s.aborted.end())
        s.aborted.push_back(std::move(request));
}

// Abort only queues, so the ends are delivered by the loop here, which repeats because a handler
// may abort further requests.
void HttpClient::AbortAll() {
    State& s = Get();
    auto all = s.pending;
    all.insert(all.end(), s.active.begin(), s.active.end());
    for (auto& r : all) r->Abort();
    while (!s.aborted.empty()) FinishAborted(s);
    // A handler may have sent a new request meanwhile; the multi handle is replaced only when no
    // request is left.
    if (s.pending.empty() && s.active.empty()) {
        // Drops the idle connections the multi handle keeps for reuse.
        curl_multi_cleanup(s.multi);
        s.multi = curl_multi_init();
    }
}

void HttpClient::Poll() {
    auto now = std::chrono::steady_clock::now();
    Pump(now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                   std::chrono::duration<double>(pollBudget())),
         false);
}

void HttpClient::WaitUntil(std::chrono::steady_clock::time_point until) {
    Pump(until, true);
}

// Each pass finishes aborts, starts pending requests, lets libcurl work and reads the results,
// then decides whether to wait. With untilDeadline it stays until the deadline or until no request
// is left; otherwise it also stops after a short time without progress.
void HttpClient::Pump(std::chrono::steady_clock::time_point deadline, bool untilDeadline) {
    State& s = Get();
    // A handler that leads back here returns at once, since libcurl does not allow its multi
    // handle to be driven from inside its own callbacks.
    if (s.inPoll) return;
    if (s.pending.empty() && s.active.empty() && s.aborted.empty()) return;
    s.inPoll = true;
    // The destructor resets the flag on every way out, an exception included; a flag left set
    // would stop all later polls.
    struct Leave {
        State& s;
        ~Leave() { s.inPoll = false; }
    } leave{s};
    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    const auto idleWindow = std::chrono::milliseconds(kIdleWindowMs);
    // A poll waits only after something moved in it: a stalled transfer costs a frame nothing.
    auto lastProgress = start - idleWindow;
    for (;;) {
        // Aborts go first, so a request sent and aborted before this pass is dropped without being
        // started.
        bool progress = FinishAborted(s);
        progress |= StartPending(s);
        if (!s.active.empty()) {
            // The callbacks raise these during curl_multi_perform; they show whether this pass
            // moved anything.
            s.bytes = 0;
            s.fired = false;
            int running = 0;
            curl_multi_perform(s.multi, &running);
            progress |= s.bytes > 0 || s.fired;
            progress |= ReadDone(s);
        }
        auto now = clock::now();
        // Tested after the work, so even a deadline already past gets one full pass.
        if (now >= deadline) {
            // Out of time: what the handlers sent still goes out in this frame.
            if (StartPending(s)) {
                int running = 0;
                curl_multi_perform(s.multi, &running);
                ReadDone(s);
            }
            break;
        }
        // Handlers queued something new, so the next pass takes it up without waiting.
        if (!s.pending.empty() || !s.aborted.empty()) continue;
        if (s.active.empty()) break;
        int waitMs;
        if (untilDeadline) {
            // Between frames the time is the client's: it waits on the sockets up to the deadline.
            // The poll counts whole milliseconds: the last part of one is spent on the sockets too,
            // not asleep, at the cost of a frame that starts up to a millisecond late.
            waitMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count());
        } else {
            if (progress) {
                lastProgress = now;
            } else if (now - lastProgress >= idleWindow) {
                break;  // nothing moved for a while: the rest waits for the next frame
            }
            // Waits to the deadline or the end of the idle window, whichever is nearer. With
            // progress just seen and 5 ms left, that is 2 ms.
            auto wait = std::min(deadline - now, lastProgress + idleWindow - now);
            // Rounded up, because rounding down would turn a wait under a millisecond into 0 and
            // make the loop spin.
            waitMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
        }
        // Returns early when a socket has activity, so the time is an upper bound.
        if (waitMs > 0) curl_multi_poll(s.multi, nullptr, 0, waitMs, nullptr);
    }
}

bool HttpClient::StartPending(State& s) {
    if (s.pending.empty()) return false;
    auto batch = std::move(s.pending);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    s.pending.clear();
    for (auto& r : batch) Start(s, r);
    return true;
}

// Sets up one transfer and adds it to the multi handle. libcurl keeps raw pointers to the request,
// its error buffer, body and header list, so these have to stay in place until Complete frees the
// handle.
void HttpClient::Start(State& s, const HttpRequest::Ptr& r) {
    CURL* easy = curl_easy_init();
    r->easy_ = easy;
    r->errorBuffer_ = std::make_unique<char[]>(CURL_ERROR_SIZE);
    r->errorBuffer_[0] = 0;
    curl_easy_setopt(easy, CURLOPT_URL, r->url.c_str());
    // ReadDone uses this pointer to get from a finished handle back to its request.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, r.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r->errorBuffer_.get());
    // Keeps libcurl from using signals for timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // The same limit for redirects, so an answer cannot send the transfer to another kind of
    // address.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    if (r->maxRedirects > 0) {
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(r->maxRedirects));
    }
    long connectMs = Millis(r->connectTimeout);
    // An unset connect timeout becomes 20 seconds, while an unset total timeout below leaves the
    // transfer without a total limit.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectMs > 0 ? connectMs : 20'000L);
    if (long ms = Millis(r->timeout); ms > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
    // Both values must be positive for the check to apply. libcurl takes whole seconds here, so
    // 2.5 becomes 3.
    if (r->lowSpeedTime > 0 && r->lowSpeedLimit > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(r->lowSpeedLimit));
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                         std::max(1L, static_cast<long>(std::ceil(r->lowSpeedTime))));
    }
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpClient::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, r.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, r.get());
    if (r->onStreamingData) curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kStreamBufferSize);

    curl_slist* list = nullptr;
    for (auto& [name, value] : r->requestHeaders_)
        list = curl_slist_append(list, (name + ": " + value).c_str());
    if (r->disableCache) {
        if (!r->GetHeader("Cache-Control")) list = curl_slist_append(list, "Cache-Control: no-cache");
        if (!r->GetHeader("Pragma")) list = curl_slist_append(list, "Pragma: no-cache");
    }
    if (r->method == HttpMethod::Post) {
        // A name with nothing after the colon removes the header: libcurl then does not announce a
        // large body and wait for the server's go-ahead.
        list = curl_slist_append(list, "Expect:");
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->rawData.size()));
        // libcurl does not copy these bytes, so rawData must not change while the request runs.
        // The explicit size lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r->rawData.data());
    }
    r->headerList_ = list;
    if (list) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    r->state_ = HttpRequestState::Processing;
    s.active.push_back(r);
    curl_multi_add_handle(s.multi, easy);
}

bool HttpClient::FinishAborted(State& s) {
    if (s.aborted.empty()) return false;
    // Works on a batch of its own, because the handlers run by Complete may abort other requests
    // and so add to s.aborted during the loop.
    auto batch = std::move(s.aborted);
    s.aborted.clear();
    for (auto& r : batch) {
        std::erase(s.pending, r);
        // The request may be pending, active or in neither list. An active one has to leave the
        // multi handle before Complete frees its easy handle.
        if (r->easy_ && std::find(s.active.begin(), s.active.end(), r) != s.active.end())
            curl_multi_remove_handle(s.multi, static_cast<CURL*>(r->easy_));
        // The code has no effect, as Complete leaves the state of an aborted request alone.
        Complete(s, r, CURLE_ABORTED_BY_CALLBACK);
    }
    return true;
}

bool HttpClient::ReadDone(State& s) {
    bool any = false;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        HttpRequest* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        // Copied before the handle is removed, because the removal invalidates msg.
        CURLcode code = msg->data.result;
        curl_multi_remove_handle(s.multi, msg->easy_handle);
        auto it = std::find_if(s.active.begin(), s.active.end(), [raw](auto& p) { return p.get() == raw; });
        if (it == s.active.end()) continue;
        // A copy of the pointer, not a reference: Complete erases the list entry and might
        // otherwise destroy the request while using it.
        HttpRequest::Ptr r = *it;
        Complete(s, r, code);
        any = true;
    }
    return any;
}

void HttpClient::Complete(State& s, const HttpRequest::Ptr& r, int curlCode) {
    // A request can get here twice. When a callback stops an aborted transfer, ReadDone may
    // complete it first, and its entry in s.aborted then arrives later.
    if (r->completed_) return;
    r->completed_ = true;
    std::erase(s.active, r);
    std::erase(s.pending, r);
    CURL* easy = static_cast<CURL*>(r->easy_);
    if (r->state_ != HttpRequestState::Aborted) {
        CURLcode code = static_cast<CURLcode>(curlCode);
        if (code == CURLE_OK) {
            r->state_ = HttpRequestState::Finished;
            // Announces the headers if neither callback has done so. The state is already final,
            // so an Abort in that handler does nothing.
            if (r->response_ && !r->headersFired_) FireHeaders(*r);
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            curl_off_t connected = 0;
            if (easy) curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected);
            // A timeout counts against the connection only if no connection was made and no answer
            // had begun.
            r->state_ = connected > 0 || r->response_ ? HttpRequestState::TimedOut
                                                      : HttpRequestState::ConnectionTimedOut;
        } else {
            r->state_ = HttpRequestState::Error;
            r->errorMessage_ = curl_easy_strerror(code);
            r->errorDetail_ = r->errorBuffer_ ? r->errorBuffer_.get() : "";
            // libcurl only knows that the write callback refused data, so the real cause replaces
            // its message.
            if (r->bodyTooLarge_)
                r->errorDetail_ = "body longer than " + std::to_string(r->maxBodySize) + " bytes";
        }
    }
    if (easy) {
        // The easy handle goes before the header list, which it still refers to.
        curl_easy_cleanup(easy);
        r->easy_ = nullptr;
    }
    if (r->headerList_) {
        curl_slist_free_all(static_cast<curl_slist*>(r->headerList_));
        r->headerList_ = nullptr;
    }
    // The handlers go once the request has ended: they often hold the request's owner.
    auto finished = std::move(r->onFinished);
    r->onFinished = nullptr;
    r->onHeadersReceived = nullptr;
    r->onStreamingData = nullptr;
    // The response is null when no status line arrived, as after a failed connection, so handlers
    // have to check it.
    if (finished) EngineCallback::Run([&] { finished(*r, r->response_.get()); });
}

void HttpClient::FireHeaders(HttpRequest& r) {
    // Set before the handler runs. From here on the response is no longer replaced, and further
    // header lines join it as trailers.
    r.headersFired_ = true;
    Get().fired = true;
    if (r.onHeadersReceived && r.response_)
        EngineCallback::Run([&] { r.onHeadersReceived(r, *r.response_); });
}

// libcurl calls this once for each header line. Returning anything but the line's size ends the
// transfer, which is how an abort takes effect here.
size_t HttpClient::OnHeader(char* buffer, size_t size, size_t count, void* user) {
    auto* r = static_cast<HttpRequest*>(user);
    size_t n = size * count;
    if (r->state_ == HttpRequestState::Aborted) return 0;
    std::string_view line = HttpHeaders::Trim(std::string_view(buffer, n));
    if (line.substr(0, 5) == "HTTP/") {
        // A new status line: an interim or redirect answer is replaced by the next one.
        auto resp = std::make_unique<HttpResponse>();
        HttpHeaders::StatusLine status = HttpHeaders::ParseStatusLine(line);
        resp->statusCode_ = status.code;
        resp->message_ = std::move(status.message);
        if (!r->headersFired_) r->response_ = std::move(resp);
        return n;
    }
    if (!r->response_ || r->headersFired_) {
        // Trailers after the body join the headers of the answer.
        if (r->response_ && !line.empty()) {
            if (auto header = HttpHeaders::ParseHeaderLine(line)) r->response_->headers_.push_back(*header);
        }
        return n;
    }
    // The empty line closes a header block. An interim answer or a redirect about to be followed
    // is not announced: with maxRedirects at 5 a 302 with a Location waits for the next answer,
    // with 0 it is the answer itself.
    if (line.empty()) {
        int code = r->response_->statusCode_;
        bool interim = code >= 100 && code < 200;
        bool redirect =
            r->maxRedirects > 0 && IsFollowedRedirect(code) && r->response_->HasHeader("Location");
        if (!interim && !redirect) {
            FireHeaders(*r);
            // The handler may just have aborted the request.
            if (r->state_ == HttpRequestState::Aborted) return 0;
        }
        return n;
    }
    if (auto header = HttpHeaders::ParseHeaderLine(line))
        r->response_->headers_.push_back(std::move(*header));
    return n;
}

// Receives body bytes and either collects them in the response or passes them to onStreamingData.
// As in OnHeader, a return of 0 stops the transfer.
size_t HttpClient::OnWrite(char* buffer, size_t size, size_t count, void* user) {
    auto* r = static_cast<HttpRequest*>(user);
    size_t n = size * count;
    if (r->state_ == HttpRequestState::Aborted || !r->response_) return 0;
    if (!r->headersFired_) {
        FireHeaders(*r);
        if (r->state_ == HttpRequestState::Aborted) return 0;
    }
    Get().bytes += static_cast<int64_t>(n);
    if (!r->onStreamingData) {
        // The limit applies only to collected bodies; streamed data is not kept and is not counted
        // against it.
        if (r->maxBodySize > 0 && BodyPastLimit(*r->response_, n, r->maxBodySize)) {
            r->bodyTooLarge_ = true;
            return 0;
        }
        r->response_->data_.append(buffer, n);
        return n;
    }
    // Without a fragment size the whole buffer is one piece. With a size of 4, ten bytes arrive as
    // 4, 4 and 2; fragments are not joined across calls.
    size_t piece = r->streamFragmentSize > 0 ? r->streamFragmentSize : n;
    for (size_t off = 0; off < n; off += piece) {
        // The fragment points into libcurl's buffer, so a handler that needs the bytes later has
        // to copy them.
        std::string_view fragment(buffer + off, std::min(piece, n - off));
        // Tested for each piece, as the handler may have cleared itself during the previous one.
        if (!r->onStreamingData) break;
        EngineCallback::Run([&] { r->onStreamingData(*r, *r->response_, fragment); });
        if (r->state_ == HttpRequestState::Aborted) return 0;
    }
    return n;
}

}  // namespace VornEngine
