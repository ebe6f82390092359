#pragma once
// Test servers on loopback: the update file server, a server of canned raw answers, a refused
// port and a listener that never answers.
#include <memory>
#include <string>
#include <vector>

#include "fileserver/FileServer.h"
#include "tests/testkit/StepUntil.h"

namespace VornTest {

using HttpTestServer = VornServe::FileServer;

// A loopback server for answers that the file server never gives: every connection receives
// `answer` (status line, headers and body, as raw bytes) once its request head has arrived, and
// is then closed.
class CannedHttpServer {
public:
    explicit CannedHttpServer(std::string answer);
    ~CannedHttpServer();
    CannedHttpServer(const CannedHttpServer&) = delete;
    CannedHttpServer& operator=(const CannedHttpServer&) = delete;
    std::string Url(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A loopback port where nothing listens: a connect is refused.
int ClosedPort();

// A loopback listener whose accept queue is full: a connect to it is never answered.
class UnansweredListener {
public:
    UnansweredListener();
    ~UnansweredListener();
    UnansweredListener(const UnansweredListener&) = delete;
    UnansweredListener& operator=(const UnansweredListener&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

}  // namespace VornTest
