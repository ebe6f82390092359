// The development socket client against a TCP server on loopback: the test message frame,
// received frames (whole, empty, split, several at once), a peer that floods, a refused connect,
// Send before any connect, a second connect during an attempt, and the socket closed with the
// component.
// label: integration
#include "platform/SocketClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "tests/testkit/LogCapture.h"

using namespace VornEngine;

namespace {

constexpr auto kBound = std::chrono::seconds(5);

// A listening socket on 127.0.0.1 with a free port, and the one connection it accepts.
class LoopbackServer {
public:
    explicit LoopbackServer(int backlog = 4) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listener_, backlog);
        socklen_t len = sizeof a;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~LoopbackServer() {
        if (peer_ >= 0) close(peer_);
        close(listener_);
    }
    int port() const { return port_; }

    bool Accept() {
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kBound).count())) != 1) return false;
        peer_ = accept(listener_, nullptr, nullptr);
        return peer_ >= 0;
    }
    void Write(const std::string& bytes) {
        ASSERT_EQ(send(peer_, bytes.data(), bytes.size(), 0), (ssize_t)bytes.size());
    }
    // Reads exactly n bytes, or what came before the bound ran out.
    std::string Read(size_t n) {
        std::string out;
        auto deadline = std::chrono::steady_clock::now() + kBound;
        while (out.size() < n && std::chrono::steady_clock::now() < deadline) {
            pollfd p{peer_, POLLIN, 0};
            if (poll(&p, 1, 50) != 1) continue;
            char buf[4096];
            ssize_t got = recv(peer_, buf, std::min(sizeof buf, n - out.size()), 0);
            if (got <= 0) break;
            out.append(buf, static_cast<size_t>(got));
        }
        return out;
    }
    // True when the client has closed its end (and sent nothing more).
    bool SeesEndOfStream() {
        pollfd p{peer_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kBound).count())) != 1) return false;
        char c;
        return recv(peer_, &c, 1, 0) == 0;
    }
    // Bytes waiting to be read, after a short grace time.
    bool HasData(int graceMs = 100) {
        pollfd p{peer_, POLLIN, 0};
        return poll(&p, 1, graceMs) == 1;
    }
    // Writes frames of the one body "x" without blocking until the connection takes no more;
    // returns the bytes written. The stream stays whole frames across calls.
    size_t Flood() {
        static const std::string frames = [] {
            std::string f;
            for (int i = 0; i < 21845; ++i) f += std::string("\0\1x", 3);
            return f;
        }();
        size_t total = 0;
        for (;;) {
            size_t at = flooded_ % 3;
            ssize_t n = send(peer_, frames.data() + at, frames.size() - at, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n <= 0) break;
            total += static_cast<size_t>(n);
            flooded_ += static_cast<size_t>(n);
        }
        return total;
    }
    // Stops listening: connects that are still knocking are refused from then on.
    void StopListening() { shutdown(listener_, SHUT_RDWR); }

private:
    int listener_ = -1, peer_ = -1, port_ = 0;
    size_t flooded_ = 0;
};

// A listener whose accept queue is full, so that a connect to it stays under way (its SYNs go
// unanswered) until the listener stops.
class FullListener {
public:
    FullListener() : server_(0) {
        for (int i = 0; i < 3; ++i) {
            int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(static_cast<uint16_t>(server_.port()));
            connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
            fillers_.push_back(fd);
        }
        // The first filler takes the one place in the queue; the others are left knocking.
        pollfd p{fillers_[0], POLLOUT, 0};
        filled_ = poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kBound).count())) == 1;
    }
    ~FullListener() {
        for (int fd : fillers_) close(fd);
    }
    bool filled() const { return filled_; }
    int port() const { return server_.port(); }
    LoopbackServer& server() { return server_; }

private:
    LoopbackServer server_;
    std::vector<int> fillers_;
    bool filled_ = false;
};

std::string Frame(const std::string& body) {
    std::string f;
    f += static_cast<char>(body.size() >> 8);
    f += static_cast<char>(body.size() & 0xFF);
    return f + body;
}

class SocketClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        VornTest::CaptureLog(infos, LogType::Log, errors);
        object = SceneObject::Create("socket");
        client = object->AddComponent<SocketClient>();
        Engine::Get().Step(1.0f / 60);  // Start makes the socket
        infos.clear();
    }
    void TearDown() override { Engine::Reset(); }

    // Steps frames until `done` holds or the real-time bound runs out.
    bool StepUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + kBound;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Engine::Get().Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool Logged(const std::string& text) const {
        return std::find(infos.begin(), infos.end(), text) != infos.end();
    }

    void ConnectTo(LoopbackServer& server) {
        client->Connect("127.0.0.1", server.port());
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(StepUntil([&] { return Logged("ConnectCompleted"); }));
    }

    SceneObject* object = nullptr;
    SocketClient* client = nullptr;
    std::vector<std::string> infos, errors;
};

TEST_F(SocketClientTest, SendBeforeConnectSendsAndLogsNothing) {
    LoopbackServer server;
    client->Send();
    client->Connect("127.0.0.1", server.port());
    ASSERT_TRUE(server.Accept());
    EXPECT_FALSE(server.HasData());
    EXPECT_TRUE(errors.empty());
}

TEST_F(SocketClientTest, SendsTheTestMessageInOneFrame) {
    LoopbackServer server;
    client->developmentServer = "s\"1";
    ConnectTo(server);
    EXPECT_TRUE(Logged("111 Connect_Completed") || Logged("222 Connect_Completed"));
    client->Send();
    const std::string message = R"({"cmd": "coming","data": {"server_name": "s\"1","pcid": "tt"}})";
    std::string frame = server.Read(message.size() + 2);
    ASSERT_EQ(frame.size(), message.size() + 2);
    EXPECT_EQ(static_cast<uint8_t>(frame[0]), message.size() >> 8);
    EXPECT_EQ(static_cast<uint8_t>(frame[1]), message.size() & 0xFF);
    EXPECT_EQ(frame.substr(2), message);
    EXPECT_FALSE(server.HasData());
}

TEST_F(SocketClientTest, ReceivesWholeFramesWhateverPiecesTheyArriveIn) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;  // written one after another, frames stepped between
        std::vector<std::string> logged;
    } cases[] = {
        {"a 5-byte body", {Frame("hello")}, {"hello"}},
        {"an empty frame is skipped", {Frame(""), Frame("after")}, {"after"}},
        {"split inside the body",
         {Frame("split message").substr(0, 6), Frame("split message").substr(6)},
         {"split message"}},
        {"split inside the header", {Frame("abc").substr(0, 1), Frame("abc").substr(1)}, {"abc"}},
        {"two frames in one write", {Frame("one") + Frame("two")}, {"one", "two"}},
        {"UTF-8 text", {Frame("\xE4\xBD\xA0\xE5\xA5\xBD")}, {"\xE4\xBD\xA0\xE5\xA5\xBD"}},
        {"bytes that are not UTF-8", {Frame("a\xFF")}, {"a\xEF\xBF\xBD"}},
        {"a long body", {Frame(std::string(40000, 'x'))}, {std::string(40000, 'x')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        LoopbackServer server;
        ConnectTo(server);
        infos.clear();
        for (const auto& piece : c.pieces) {
            server.Write(piece);
            Engine::Get().RunFrames(3, 1.0f / 60);
        }
        ASSERT_TRUE(StepUntil([&] { return infos.size() >= c.logged.size(); }));
        Engine::Get().RunFrames(5, 1.0f / 60);
        EXPECT_EQ(infos, c.logged);
        EXPECT_TRUE(errors.empty());
    }
}

TEST_F(SocketClientTest, RefusedConnectLeavesItUnconnected) {
    int port;
    {
        LoopbackServer closed;  // a port nobody listens on once it is gone
        port = closed.port();
    }
    client->Connect("127.0.0.1", port);
    ASSERT_TRUE(StepUntil([&] { return !errors.empty(); }));
    EXPECT_NE(errors[0].find("ECONNREFUSED"), std::string::npos) << errors[0];
    EXPECT_FALSE(Logged("ConnectCompleted"));
    errors.clear();
    client->Send();  // nothing to send on: no error either
    EXPECT_TRUE(errors.empty());
}

TEST_F(SocketClientTest, BadAddressesReachTheCaller) {
    EXPECT_THROW(client->Connect("localhost", 8002), std::invalid_argument);
    EXPECT_THROW(client->Connect("127.0.0.1", 70000), std::out_of_range);
}

TEST_F(SocketClientTest, DestroyingTheComponentClosesTheSocket) {
    LoopbackServer server;
    ConnectTo(server);
    Object::Destroy(object);
    Engine::Get().Step(1.0f / 60);
    EXPECT_TRUE(server.SeesEndOfStream());
}

TEST_F(SocketClientTest, DestroyingDuringAConnectAttemptDoesNotWaitForIt) {
    FullListener listener;
    ASSERT_TRUE(listener.filled());
    client->Connect("127.0.0.1", listener.port());
    Engine::Get().RunFrames(5, 1.0f / 60);
    ASSERT_TRUE(infos.empty()) << infos[0];  // still under way
    auto start = std::chrono::steady_clock::now();
    Object::DestroyAtOnce(object);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(SocketClientTest, ConnectDuringAnAttemptIsAnErrorNotAWait) {
    FullListener listener;
    ASSERT_TRUE(listener.filled());
    client->Connect("127.0.0.1", listener.port());
    // Should the second call wait for the first attempt, the listener stops after a while, so
    // that the wait ends (refused) and shows as a slow call instead of a stuck test.
    std::promise<void> returned;
    std::thread watchdog([&listener, done = returned.get_future()] {
        if (done.wait_for(std::chrono::seconds(2)) == std::future_status::timeout)
            listener.server().StopListening();
    });
    auto start = std::chrono::steady_clock::now();
    client->Connect("127.0.0.1", listener.port());
    auto took = std::chrono::steady_clock::now() - start;
    returned.set_value();
    watchdog.join();
    EXPECT_LT(took, std::chrono::seconds(1));
    Engine::Get().RunFrames(2, 1.0f / 60);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("EALREADY"), std::string::npos) << errors[0];
    EXPECT_FALSE(Logged("ConnectCompleted"));
    start = std::chrono::steady_clock::now();
    Object::DestroyAtOnce(object);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(SocketClientTest, APeerThatFloodsIsHeldBackNotBuffered) {
    LoopbackServer server;
    ConnectTo(server);
    infos.clear();
    server.Flood();
    Engine::Get().RunFrames(2, 1.0f / 60);
    server.Flood();
    // One 3-byte frame per engine frame leaves the socket, so the connection stays full; a
    // client that drained the socket into its own buffer would let the peer write on.
    size_t more = 0;
    for (int i = 0; i < 20; ++i) {
        Engine::Get().Step(1.0f / 60);
        more += server.Flood();
    }
    EXPECT_LT(more, 64u * 1024);
    EXPECT_EQ(infos, std::vector<std::string>(22, "x"));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
