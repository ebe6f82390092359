// label: integration
// The HTTP client against the loopback test server: handler order and thread, fragment sizes,
// POST, every end state, abort, chained requests within one frame, and shutdown.
#include "engine/HttpClient.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "tests/testkit/HttpTestServer.h"
#include "tests/testkit/TempFolder.h"

namespace VornEngine {
namespace {

using VornTest::HttpTestServer;
using VornTest::RandomBytes;
using VornTest::StepUntil;

// What a request's handlers saw.
struct Trace {
    std::vector<std::string> events;  // "headers", "data", "finished" in arrival order
    std::string body;
    size_t largestFragment = 0;
    int finished = 0;
    // Stays set once a noted handler has run away from the main thread.
    bool offMainThread = false;
    HttpRequestState endState = HttpRequestState::Initial;
    int status = 0;
    bool streamed = false;

    // The handlers capture this Trace by its address, so it must stay in place until the request
    // has ended. With `stream` set the body is gathered from fragments; otherwise it is taken from
    // the response on completion.
    void Attach(HttpRequest& r, bool stream) {
        streamed = stream;
        r.onHeadersReceived = [this](HttpRequest&, HttpResponse& resp) {
            Note("headers");
            status = resp.statusCode();
        };
        if (stream)
            r.onStreamingData = [this](HttpRequest&, HttpResponse&, std::string_view f) {
                // A run of fragments is noted as one "data" event, so the expected order of events
                // does not depend on how many fragments the network delivers.
                if (events.empty() || events.back() != "data") Note("data");
                body.append(f);
                largestFragment = std::max(largestFragment, f.size());
            };
        r.onFinished = [this](HttpRequest& req, HttpResponse* resp) {
            Note("finished");
            ++finished;
            endState = req.state();
            // A streamed body is left as gathered: the response keeps no copy of it, and assigning
            // its data would empty the trace.
            if (resp && !streamed) body = resp->data();
        };
    }
    void Note(const char* e) {
        if (!MainThread::IsMainThread()) offMainThread = true;
        events.push_back(e);
    }
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        big_ = RandomBytes(300'000, 7);
        VornTest::WriteFile(dir_ / "big.bin", big_);
        VornTest::WriteFile(dir_ / "hello.txt", "hello world");
        server_ = std::make_unique<HttpTestServer>(dir_.str());
        HttpClient::SetPollBudget(std::nullopt);
    }
    void TearDown() override {
        // Requests are aborted while their server still exists. Answers held by a stall fault are
        // then released before the server is destroyed, and the engine is reset last.
        HttpClient::AbortAll();
        if (server_) server_->ReleaseStalls();
        server_.reset();
        // The budget is set through a static call and not per request, so it is cleared here lest
        // one test's value reach the next.
        HttpClient::SetPollBudget(std::nullopt);
        Engine::Reset();
    }
    bool Done(const Trace& t) const { return t.finished > 0; }

    VornTest::TempFolder dir_;
    std::unique_ptr<HttpTestServer> server_;
    std::string big_;
};

TEST_F(HttpClientTest, StreamsInFragmentsWithHandlersInOrderOnTheMainThread) {
    // A fragment larger than asked for, or handlers out of order, breaks the download service.
    for (size_t fragment : {1000u, 4096u, 10'000u, 204'800u}) {
        SCOPED_TRACE(fragment);
        Trace t;
        auto r = HttpRequest::Create(HttpMethod::Get, server_->Url("big.bin"));
        // The limit is an upper bound on each fragment. Even the largest, 204,800, is below the
        // 300,000 bytes of big.bin, so at least two fragments are needed each time.
        r->streamFragmentSize = fragment;
        t.Attach(*r, true);
        r->Send();
        // Send only queues the request; its handlers run later, when the engine is stepped.
        EXPECT_TRUE(t.events.empty()) << "a handler ran inside Send";
        EXPECT_EQ(r->state(), HttpRequestState::Queued);
        ASSERT_TRUE(StepUntil([&] { return Done(t); }));
        EXPECT_EQ(t.events, (std::vector<std::string>{"headers", "data", "finished"}));
        EXPECT_FALSE(t.offMainThread);
        EXPECT_EQ(t.endState, HttpRequestState::Finished);
        EXPECT_LE(t.largestFragment, fragment);
        EXPECT_TRUE(t.body == big_);
        ASSERT_NE(r->response(), nullptr);
        EXPECT_EQ(r->response()->statusCode(), 200);
        EXPECT_EQ(r->response()->message(), "OK");
        EXPECT_TRUE(r->response()->data().empty()) << "a streamed body was also kept";
        // Header names are looked up without regard to case, so both spellings find the same
        // value, and a header the server did not send gives an empty result.
        EXPECT_EQ(r->response()->GetFirstHeaderValue("content-length"), "300000");
        EXPECT_EQ(r->response()->GetFirstHeaderValue("CONTENT-LENGTH"), "300000");
        EXPECT_EQ(r->response()->GetHeaderValues("Etag").size(), 1u);
        EXPECT_FALSE(r->response()->GetFirstHeaderValue("content-range"));
    }
}

TEST_F(HttpClientTest, PostSendsBodyAndHeadersAndKeepsTheAnswer) {
    server_->Route("POST", "/echo", [](const HttpTestServer::Request& q) {
        HttpTestServer::Reply reply;
        reply.body = q.body + "|" + q.header("x-token") + "|" + q.header("cache-control");
        reply.headers = {{"X-Answer", "1"}};
        return reply;
    });
    Trace t;
    auto r = HttpRequest::Create(HttpMethod::Post, server_->Url("echo"));
    // The length is spelled out because the body holds a null byte: 13 characters of JSON, the
    // null and "tail" make 18. Without the length the string would end after the JSON.
    r->rawData = std::string("{\"cmd\":\"101\"}\0tail", 18);
    r->SetHeader("Content-Type", "application/json");
    r->AddHeader("X-Token", "abc");
    r->disableCache = true;
    t.Attach(*r, false);
    r->Send();
    ASSERT_TRUE(StepUntil([&] { return Done(t); }));
    EXPECT_EQ(t.endState, HttpRequestState::Finished);
    EXPECT_EQ(t.body, r->rawData + "|abc|no-cache");
    EXPECT_EQ(r->response()->GetFirstHeaderValue("x-answer"), "1");
    auto seen = server_->Requests("/echo");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].header("content-type"), "application/json");
    EXPECT_EQ(seen[0].header("pragma"), "no-cache");
}

// An HTTP error status such as 404 still counts as Finished, while Error stands for a transfer
// that failed or was refused. ConnectionTimedOut and Aborted are reached in tests of their own.
TEST_F(HttpClientTest, EndStates) {
    // Sends the client from http to a file URL: the refusal of other schemes must hold for the
    // target of a redirect as well as for the first address.
    server_->Route("GET", "/to-file", [](const HttpTestServer::Request&) {
        return HttpTestServer::Reply{302, "", "text/plain", {{"Location", "file:///etc/hostname"}}};
    });
    std::string helloUrl = server_->Url("hello.txt");
    server_->Route("GET", "/to-hello", [helloUrl](const HttpTestServer::Request&) {
        return HttpTestServer::Reply{302, "", "text/plain", {{"Location", helloUrl}}};
    });
    HttpTestServer::Fault cut;
    // Only 1000 of the 300,000 bytes are sent. The headers have arrived by then, so the case
    // expects status 200 together with the state Error.
    cut.cutAfter = 1000;
    server_->SetFault("/cut.bin", cut);
    VornTest::WriteFile(dir_ / "cut.bin", big_);
    HttpTestServer::Fault stall;
    stall.stallAfter = 0;
    server_->SetFault("/stall.bin", stall);
    stall.stallAfter = 1000;
    server_->SetFault("/stall-late.bin", stall);
    VornTest::WriteFile(dir_ / "stall.bin", big_);
    VornTest::WriteFile(dir_ / "stall-late.bin", big_);

    struct Case {
        const char* name;
        std::string url;
        HttpRequestState state;
        // The status seen in onHeadersReceived, or 0 if no headers were reported. The refused
        // redirect expects 0, so its 302 is not passed on to the handler.
        int status;
        std::string body;
        double timeout = 0;
    };
    std::vector<Case> cases = {
        {"404 is a finished request", server_->Url("missing.txt"), HttpRequestState::Finished, 404,
         "Not Found: /missing.txt"},
        {"redirect within http is followed", server_->Url("to-hello"), HttpRequestState::Finished, 200,
         "hello world"},
        {"connection refused", "http://127.0.0.1:" + std::to_string(VornTest::ClosedPort()) + "/x",
         HttpRequestState::Error, 0, ""},
        {"body cut short", server_->Url("cut.bin"), HttpRequestState::Error, 200, ""},
        {"ftp is refused", "ftp://127.0.0.1/x", HttpRequestState::Error, 0, ""},
        {"file is refused", "file:///etc/hostname", HttpRequestState::Error, 0, ""},
        {"redirect to file is refused", server_->Url("to-file"), HttpRequestState::Error, 0, ""},
        {"stalled body hits the low-speed limit", server_->Url("stall.bin"), HttpRequestState::TimedOut, 200,
         ""},
        {"stalled body hits the whole-request time-out", server_->Url("stall-late.bin"),
         HttpRequestState::TimedOut, 200, "", 0.3},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Trace t;
        auto r = HttpRequest::Create(HttpMethod::Get, c.url);
        // Set for every case, so the stalled bodies have two limits that could end them. stall.bin
        // has no whole-request time-out and ends by this one; stall-late.bin has 0.3 s, which runs
        // out well before this second does.
        r->lowSpeedTime = 1;
        r->timeout = c.timeout;
        t.Attach(*r, false);
        r->Send();
        ASSERT_TRUE(StepUntil([&] { return Done(t); }, 8));
        EXPECT_EQ(t.finished, 1);
        EXPECT_EQ(t.endState, c.state) << HttpRequestStateName(t.endState) << " " << r->errorMessage();
        EXPECT_EQ(t.status, c.status);
        if (c.state == HttpRequestState::Finished) {
            EXPECT_EQ(t.body, c.body);
        }
        if (c.state == HttpRequestState::Error) {
            EXPECT_FALSE(r->errorMessage().empty());
        }
        // A condition that is never true keeps the engine stepping for the whole time given, so
        // that a second completion would have a chance to show.
        StepUntil([] { return false; }, 0.01);
        EXPECT_EQ(t.finished, 1) << "a second completion";
    }
    server_->ReleaseStalls();
}

TEST_F(HttpClientTest, UnansweredConnectEndsConnectionTimedOut) {
    VornTest::UnansweredListener listener;
    Trace t;
    auto r =
        HttpRequest::Create(HttpMethod::Get, "http://127.0.0.1:" + std::to_string(listener.port()) + "/x");
    // Limits the connecting phase alone, and running out of it has its own end state, apart from
    // the TimedOut of a body that stalls.
    r->connectTimeout = 0.3;
    t.Attach(*r, false);
    r->Send();
    ASSERT_TRUE(StepUntil([&] { return Done(t); }, 5));
    EXPECT_EQ(t.endState, HttpRequestState::ConnectionTimedOut) << r->errorMessage();
}

TEST_F(HttpClientTest, AbortEndsOnceWithoutFurtherData) {
    HttpTestServer::Fault stall;
    // The server stops after 100,000 of 300,000 bytes, so the transfer cannot complete by itself
    // before the abort.
    stall.stallAfter = 100'000;
    server_->SetFault("/big.bin", stall);
    struct Case {
        const char* name;
        bool fromHandler;
    };
    for (Case c : {Case{"between frames", false}, Case{"inside the data handler", true}}) {
        SCOPED_TRACE(c.name);
        Trace t;
        auto r = HttpRequest::Create(HttpMethod::Get, server_->Url("big.bin"));
        r->streamFragmentSize = 4096;
        t.Attach(*r, true);
        if (c.fromHandler) {
            // The trace's handler is copied before it is replaced, and the new one calls it first.
            // The fragment in which the abort happens is therefore still counted in the body.
            auto inner = r->onStreamingData;
            r->onStreamingData = [&, inner](HttpRequest& q, HttpResponse& resp, std::string_view f) {
                inner(q, resp, f);
                if (t.body.size() >= 50'000) {
                    // The second call must change nothing: one completion is expected however
                    // often Abort is called.
                    q.Abort();
                    q.Abort();
                }
            };
        }
        r->Send();
        ASSERT_TRUE(
            StepUntil([&] { return t.body.size() >= (c.fromHandler ? 50'000u : 100'000u) || Done(t); }));
        if (!c.fromHandler) {
            // Between frames Abort does not run the completion itself; that comes with a later
            // step, so the caller is not re-entered.
            r->Abort();
            EXPECT_EQ(t.finished, 0) << "the completion ran inside Abort";
            r->Abort();
        }
        // Taken before the completion is awaited. The size must not grow from here, even after
        // ReleaseStalls lets the server send the rest.
        size_t received = t.body.size();
        ASSERT_TRUE(StepUntil([&] { return Done(t); }));
        server_->ReleaseStalls();
        StepUntil([] { return false; }, 0.05);
        EXPECT_EQ(t.finished, 1);
        EXPECT_EQ(t.endState, HttpRequestState::Aborted);
        EXPECT_EQ(t.body.size(), received) << "data after the abort";
        EXPECT_EQ(t.events.back(), "finished");
        r->Abort();  // after the end: nothing
        EXPECT_EQ(r->state(), HttpRequestState::Aborted);
    }
}

TEST_F(HttpClientTest, AbortBeforeThePollStillCompletesAtThePoll) {
    Trace t;
    auto r = HttpRequest::Create(HttpMethod::Get, server_->Url("hello.txt"));
    t.Attach(*r, false);
    r->Send();
    r->Abort();
    EXPECT_EQ(t.finished, 0);
    // One step is enough to deliver the completion. The server has seen no request by then, since
    // the abort came before the poll that would have sent it.
    Engine::Get().Step(1.0f / 60);
    EXPECT_EQ(t.finished, 1);
    EXPECT_EQ(t.endState, HttpRequestState::Aborted);
    EXPECT_EQ(server_->RequestCount("/hello.txt"), 0);
}

TEST_F(HttpClientTest, SendRules) {
    auto r = HttpRequest::Create(HttpMethod::Get, server_->Url("hello.txt"));
    r->Send();
    // A request object can be sent only once; another transfer needs a new one.
    EXPECT_THROW(r->Send(), std::logic_error);
    auto other = HttpRequest::Create(HttpMethod::Get, server_->Url("hello.txt"));
    bool threw = false;
    // Send is refused away from the main thread. The exception is caught inside the thread,
    // because one that leaves a thread's function ends the program, and join() makes `threw` ready
    // to be read.
    std::thread([&] {
        try {
            other->Send();
        } catch (const std::logic_error&) {
            threw = true;
        }
    }).join();
    EXPECT_TRUE(threw);
}

// Each completion sends the next request, `total` in all; returns the frames it took.
int64_t RunChain(HttpTestServer& server, int total, std::vector<std::string>& order) {
    // The lambda holds a shared pointer to the function that contains it, so completions can call
    // it again. That is a reference cycle, and clearing *next after the wait breaks it.
    auto next = std::make_shared<std::function<void(int)>>();
    *next = [&, next](int i) {
        auto r = HttpRequest::Create(HttpMethod::Get, server.Url("hello.txt?n=" + std::to_string(i)),
                                     [&, next, i](HttpRequest&, HttpResponse* resp) {
                                         order.push_back(resp ? resp->data() : "-");
                                         // Stops the chain: with a total of 30 the last request
                                         // sent carries n=29.
                                         if (i + 1 < total) (*next)(i + 1);
                                     });
        r->Send();
    };
    (*next)(0);
    int64_t start = Engine::Get().frameCount();
    bool done = StepUntil([&] { return static_cast<int>(order.size()) == total; });
    *next = nullptr;
    if (!done) ADD_FAILURE() << "chain stopped after " << order.size();
    return Engine::Get().frameCount() - start;
}

TEST_F(HttpClientTest, RequestSentFromACompletionGoesOutInTheSameFrame) {
    // With no time to spare the next request still leaves in the frame of the completion.
    HttpClient::SetPollBudget(0.0);
    std::vector<std::string> order;
    auto first =
        HttpRequest::Create(HttpMethod::Get, server_->Url("hello.txt"), [&](HttpRequest&, HttpResponse*) {
            order.push_back("first");
            // The returned handle is dropped at once, so the request has to go out without the
            // caller holding on to it.
            HttpRequest::Create(HttpMethod::Get, server_->Url("big.bin"))->Send();
        });
    first->Send();
    ASSERT_TRUE(StepUntil([&] { return !order.empty(); }));
    // The engine is not stepped from here on; the loop only gives the server time to record the
    // request. If it arrives, it must have left the client in the frame that completed the first
    // one.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (server_->RequestCount("/big.bin") == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    EXPECT_EQ(server_->RequestCount("/big.bin"), 1) << "the request waited for the next frame";

    // A chain started from completions runs to its end. How few frames it takes depends on how
    // fast the server answers (a poll stops waiting after a short idle spell), so that figure
    // is measured by the download bench against curl, not asserted here.
    HttpClient::SetPollBudget(2.0);
    std::vector<std::string> chain;
    RunChain(*server_, 30, chain);
    ASSERT_EQ(chain.size(), 30u);
    EXPECT_EQ(chain.front(), "hello world");
}

TEST_F(HttpClientTest, AStalledTransferDoesNotHoldTheFrame) {
    // A frame's poll waits for the network only after something moved in it.
    HttpTestServer::Fault stall;
    stall.stallAfter = 10;
    server_->SetFault("/big.bin", stall);
    Trace t;
    auto r = HttpRequest::Create(HttpMethod::Get, server_->Url("big.bin"));
    t.Attach(*r, true);
    r->Send();
    ASSERT_TRUE(StepUntil([&] { return t.body.size() >= 10; }));
    // Steps on for a moment so that the arrival of the ten bytes is over before the timing starts;
    // a frame in which data moved may wait for more.
    StepUntil([] { return false; }, 0.02);
    auto start = std::chrono::steady_clock::now();
    Engine::Get().RunFrames(50, 1.0f / 60);
    auto spent = std::chrono::steady_clock::now() - start;
    // Waiting out the frame budget in each frame would take over 600 ms; a loaded machine gets room.
    EXPECT_LT(spent, std::chrono::milliseconds(300)) << "each frame waited on the stalled transfer";
    // Shows that the frames were timed beside a transfer still open, not one that had already
    // ended.
    EXPECT_EQ(t.finished, 0);
    r->Abort();
    EXPECT_TRUE(StepUntil([&] { return Done(t); }));
}

TEST_F(HttpClientTest, TheWaitBetweenFramesMovesTransfersAndReturnsOnceNoneIsLeft) {
    // The spare time of a paced frame goes to the network: a transfer and the one sent from its
    // completion run to their ends there, between frames, and the wait returns then.
    Trace first, second;
    auto next = HttpRequest::Create(HttpMethod::Get, server_->Url("hello.txt"));
    second.Attach(*next, false);
    auto r = HttpRequest::Create(HttpMethod::Get, server_->Url("big.bin"));
    first.Attach(*r, true);
    // The trace's own handler is moved into the capture before the new lambda is assigned, so the
    // wrapper can call it and then send the next request.
    r->onFinished = [&, finished = std::move(r->onFinished)](HttpRequest& req, HttpResponse* resp) {
        finished(req, resp);
        next->Send();
    };
    r->Send();
    auto start = std::chrono::steady_clock::now();
    // The 30 seconds are only an upper bound. Coming back in under 20 shows that the wait ended
    // because no transfer was left, including the one sent from the completion.
    HttpClient::WaitUntil(start + std::chrono::seconds(30));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "it waited out its time";
    // No frame was stepped, so the handlers must have run inside WaitUntil, on the calling thread.
    EXPECT_EQ(Engine::Get().frameCount(), 0);
    EXPECT_EQ(first.body, big_);
    EXPECT_EQ(first.endState, HttpRequestState::Finished);
    EXPECT_EQ(second.body, "hello world");
    EXPECT_FALSE(first.offMainThread || second.offMainThread);
    EXPECT_EQ(HttpClient::ActiveCount(), 0u);
}

TEST_F(HttpClientTest, ShutdownAbortsWhatIsInFlight) {
    HttpTestServer::Fault stall;
    stall.stallAfter = 10;
    server_->SetFault("/big.bin", stall);
    Trace t;
    auto r = HttpRequest::Create(HttpMethod::Get, server_->Url("big.bin"));
    t.Attach(*r, true);
    r->Send();
    ASSERT_TRUE(StepUntil([&] { return t.body.size() >= 10; }));
    // Reset delivers the Aborted completion before it returns. The trace is written to during this
    // call and so must still exist.
    Engine::Reset();
    EXPECT_EQ(t.finished, 1);
    EXPECT_EQ(t.endState, HttpRequestState::Aborted);
    EXPECT_EQ(HttpClient::ActiveCount(), 0u);
}

}  // namespace
}  // namespace VornEngine
