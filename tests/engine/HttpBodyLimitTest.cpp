// label: integration
// The HTTP client's body limit: a body declared or grown past maxBodySize ends the request in
// state Error with bodyTooLarge set; a body of exactly the limit is kept whole.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "tests/testkit/HostileHttpServer.h"
#include "tests/testkit/StepUntil.h"

namespace VornEngine {
namespace {

using Answer = VornTest::HostileHttpServer::Answer;
using VornTest::HostileHttpServer;

// Sends four requests to a scripted test server and checks how each ends under its own
// maxBodySize. For each row the engine is stepped until the completion handler has run; then the
// number of completions, the bodyTooLarge flag, the end state and the stored body are compared.
// The limits sit right at the edge: ten bytes pass a limit of 10, eleven do not.
TEST(HttpBodyLimitTest, ABodyPastTheLimitEndsTheRequest) {
    Engine::Reset();
    Log::SetEcho(false);
    HostileHttpServer server;
    server.Script("/exact", {HostileHttpServer::Head("200 OK", {"Content-Length: 10"}), "0123456789"});
    server.Script("/declared", {HostileHttpServer::Head("200 OK", {"Content-Length: 11"}), "01234567890"});
    // A chunked answer announces no total length, so the eleventh byte is found only as the body
    // arrives; /declared gives its 11 away in the header.
    server.Script("/grown", Answer{.body = "0123456789A", .chunked = true});
    server.Script("/unlimited", {HostileHttpServer::Head("200 OK", {}), "0123456789AB"});
    struct Case {
        const char* path;
        size_t limit;
        bool tooLarge;
        // Names the wrong behaviour that a failing row would mean, not the expected one.
        const char* fault;
    } cases[] = {
        {"/exact", 10, false, "a body of exactly the limit is refused"},
        {"/declared", 10, true, "a declared length past the limit is read"},
        {"/grown", 10, true, "a chunked body growing past the limit is kept"},
        {"/unlimited", 0, false, "a limit of 0 bounds the body"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.fault);
        int ends = 0;
        auto request = HttpRequest::Create(HttpMethod::Get, server.Url(c.path + 1),
                                           [&](HttpRequest&, HttpResponse*) { ++ends; });
        request->maxBodySize = c.limit;
        request->Send();
        ASSERT_TRUE(VornTest::StepUntil([&] { return ends > 0; }));
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(request->bodyTooLarge(), c.tooLarge);
        EXPECT_EQ(request->state(), c.tooLarge ? HttpRequestState::Error : HttpRequestState::Finished);
        ASSERT_NE(request->response(), nullptr);
        if (c.tooLarge) {
            // Part of a refused body may remain in the response, but no more than the limit.
            EXPECT_LE(request->response()->data().size(), c.limit);
            EXPECT_NE(request->errorDetail().find("body longer than"), std::string::npos);
        } else {
            // The ten bytes shared by /exact and /unlimited, though the latter's body goes on for
            // two more.
            EXPECT_EQ(request->response()->data().substr(0, 10), "0123456789");
        }
    }
    HttpClient::AbortAll();
    Engine::Reset();
}

}  // namespace
}  // namespace VornEngine
