// label: integration
// A request awaited by a routine: the result carries the end state, the status and the body, the
// request's own completion handler still runs first, and which addresses the client can send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "tests/testkit/HttpTestServer.h"
#include "tests/testkit/TempFolder.h"

namespace VornEngine {
namespace {

// Runs real requests against a local test server from inside a routine and records what the
// routine sees, in order. Fetch creates a request, awaits it and appends to a vector owned by the
// test; the completion handler appends to the same vector, which makes the order visible. The test
// steps the engine until both entries have arrived. A separate table checks which addresses
// HttpClient::CanRequest accepts.
struct Host : Component {};

// The url is taken by value so that the coroutine keeps its own copy across the await. The vector
// is only pointed to, so it must outlive the routine.
Routine Fetch(std::string url, std::vector<std::string>* out) {
    auto request = HttpRequest::Create(HttpMethod::Get, url,
                                       [out](HttpRequest&, HttpResponse*) { out->push_back("handler"); });
    HttpResult r = co_await request->SendAsync();
    // Gives the state name, the status or "-" when there is no response, then the outcome. A 404
    // reads "Finished 404 failed": the exchange ended normally, yet succeeded() is false.
    out->push_back(std::string(HttpRequestStateName(r.state())) + " " +
                   (r.response() ? std::to_string(r.response()->statusCode()) : std::string("-")) +
                   (r.succeeded() ? " ok " + r.response()->data() : " failed"));
}

TEST(HttpSendAsyncTest, ARoutineGetsHowTheRequestEnded) {
    Engine::Reset();
    Log::SetEcho(false);
    VornTest::TempFolder served;
    VornTest::WriteFile(served / "a.txt", "alpha");
    VornTest::HttpTestServer server(served.str());
    auto* host = SceneObject::Create("host")->AddComponent<Host>();
    Engine::Get().Step(0);
    struct Case {
        std::string url;
        std::vector<std::string> seen;
    } cases[] = {
        {server.Url("a.txt"), {"handler", "Finished 200 ok alpha"}},
        {server.Url("missing.txt"), {"handler", "Finished 404 failed"}},
        {"http://127.0.0.1:" + std::to_string(VornTest::ClosedPort()) + "/", {"handler", "Error - failed"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::vector<std::string> seen;
        host->StartRoutine(Fetch(c.url, &seen));
        // The second entry is the last thing Fetch writes, so a size of 2 means the await has
        // returned.
        ASSERT_TRUE(VornTest::StepUntil([&] { return seen.size() == 2; }, 10, 0));
        EXPECT_EQ(seen, c.seen);
    }
    HttpClient::AbortAll();
    Engine::Reset();
}

TEST(HttpSendAsyncTest, OnlyHttpAndHttpsAddressesWithAHostCanBeSent) {
    struct Case {
        const char* url;
        // The scheme is matched without regard to case, and a port or query is fine, but an empty
        // host or a blank inside it is refused.
        bool can;
    } cases[] = {
        {"http://example.test/a.bin", true},
        {"HTTPS://example.test:8443/a?b=c", true},
        {"http://127.0.0.1:1/", true},
        {"", false},
        {"a.bin", false},                     // no scheme
        {"ftp://example.test/a.bin", false},  // a scheme the client refuses
        {"file:///etc/passwd", false},
        {"http://", false},
        {"http://exa mple.test/", false},
    };
    for (auto& c : cases) EXPECT_EQ(HttpClient::CanRequest(c.url), c.can) << c.url;
}

}  // namespace
}  // namespace VornEngine
