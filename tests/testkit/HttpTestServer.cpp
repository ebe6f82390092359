/*
 * Provides loopback endpoints for HTTP client tests: one that sends fixed bytes, a port that
 * refuses and a listener that stays silent. All of them start from one helper that binds a socket
 * to a port chosen by the system and reports it. The canned server runs a single thread, which its
 * destructor wakes and joins before closing the listener.
 */
#include "tests/testkit/HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace VornTest {

struct CannedHttpServer::Impl {
    std::string answer;
    int fd = -1;
    int port = 0;
    std::thread thread;

    // Takes one connection at a time; a further client waits in the listen queue until the current
    // one is closed.
    void Serve() {
        for (;;) {
            int c = accept(fd, nullptr, nullptr);
            if (c < 0) return;  // the listener was shut down
            std::string head;
            char buf[4096];
            while (head.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                head.append(buf, static_cast<size_t>(n));
            }
            // send may take only part of the bytes, so `sent` marks where to go on. An empty
            // answer skips the loop and the connection just closes.
            for (size_t sent = 0; sent < answer.size();) {
                ssize_t n = send(c, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            close(c);
        }
    }
};

namespace {

// A socket bound to 127.0.0.1 on a port the system chooses; the port is returned in `port`.
int BindLoopback(int& port) {
    // Binds without listening, so that each caller decides whether connections can arrive.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (fd >= 0) close(fd);
        throw std::runtime_error("cannot bind 127.0.0.1");
    }
    socklen_t len = sizeof a;
    // Reads back the port the system picked for the 0 left in `a`.
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

}  // namespace

CannedHttpServer::CannedHttpServer(std::string answer) : impl_(std::make_unique<Impl>()) {
    impl_->answer = std::move(answer);
    impl_->fd = BindLoopback(impl_->port);
    // Listening starts before the thread does, so a client may connect as soon as the constructor
    // returns.
    listen(impl_->fd, 16);
    impl_->thread = std::thread([this] { impl_->Serve(); });
}

CannedHttpServer::~CannedHttpServer() {
    shutdown(impl_->fd, SHUT_RDWR);  // wakes the accept
    impl_->thread.join();
    // Closed after the join, so that the thread cannot call accept on a reused number.
    close(impl_->fd);
}

std::string CannedHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + "/" + path;
}

int ClosedPort() {
    int port = 0;
    // The socket was bound but never listened, and closing it frees the port number just found.
    close(BindLoopback(port));
    return port;
}

// Nothing here calls accept. On Linux a backlog of 0 still holds one connection, so the first
// filler takes that place and the second finds the queue full.
UnansweredListener::UnansweredListener() {
    fd_ = BindLoopback(port_);
    listen(fd_, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port_));
    for (int i = 0; i < 2; ++i) {
        // Non-blocking, because a connect that gets no answer would otherwise hold up the
        // constructor.
        int c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers_.push_back(c);
    }
}

UnansweredListener::~UnansweredListener() {
    for (int c : fillers_) close(c);
    close(fd_);
}

}  // namespace VornTest
