/*
 * Serves scripted HTTP answers over raw loopback sockets. The constructor opens the listener and
 * starts an acceptor thread, which gives each connection a thread of its own; that thread reads
 * the request head, records it, looks up the script for its path and writes the answer. The test's
 * thread and the server's threads share the scripts, the recorded requests and the list of open
 * sockets under one mutex. Shutting down depends on order: set the stop flag, wake whatever waits,
 * join the acceptor, then join the connections.
 */
#include "tests/testkit/HostileHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace VornTest {

struct HostileHttpServer::Impl {
    int listener = -1;
    int port = 0;
    std::thread acceptor;
    // Guards the stop flag, the scripts, the requests and the two connection lists. The listener
    // and the port are set before the acceptor starts and stay unchanged, so they are read without
    // it.
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::string, Answer> scripts;
    std::map<std::string, std::vector<Request>> requests;
    // Finished threads stay here too, until the destructor joins them.
    std::vector<std::thread> connections;
    std::vector<int> sockets;  // open connections, shut down when the server stops

    bool Stopping() {
        std::lock_guard lock(mutex);
        return stopping;
    }

    // False when the client went away or the server stops.
    bool SendAll(int fd, std::string_view data) {
        while (!data.empty()) {
            if (Stopping()) return false;
            pollfd p{fd, POLLOUT, 0};
            // The 100 ms limit brings the loop back to the stop check while a client is not
            // reading.
            int ready = poll(&p, 1, 100);
            if (ready < 0) return false;
            if (ready == 0) continue;
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
            // SIGPIPE could end the test process. A partial send is normal, and the rest goes out
            // in the next round.
            ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            data.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }

    // Waits `seconds` unless the server stops first (then false).
    bool Pause(double seconds) {
        std::unique_lock lock(mutex);
        // wait_for returns the predicate's value, true when stopping, hence the negation.
        return !wake.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return stopping; });
    }

    // A chunk is its size in hex, the bytes and a line end: 26 bytes go out after "1a". An empty
    // piece would read as the closing chunk, so SendBody does not pass one.
    bool SendPiece(int fd, const Answer& a, std::string_view piece) {
        if (!a.chunked) return SendAll(fd, piece);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        return SendAll(fd, size) && SendAll(fd, piece) && SendAll(fd, "\r\n");
    }

    void SendBody(int fd, const Answer& a) {
        // An endless answer without a body needs something to repeat.
        std::string body = a.body.empty() && a.endless ? std::string("x") : a.body;
        do {
            // The pause comes before each byte, the first included: 5 bytes at 0.1 take about half
            // a second. With chunks, each byte is a chunk of its own.
            if (a.byteInterval > 0) {
                for (char c : body)
                    if (!Pause(a.byteInterval) || !SendPiece(fd, a, std::string_view(&c, 1))) return;
            } else if (!body.empty() && !SendPiece(fd, a, body)) {
                return;
            }
        } while (a.endless);
        // Reached only by a body that was sent whole; an endless one leaves through a failed send
        // or pause.
        if (a.chunked && a.lastChunk) SendAll(fd, "0\r\n\r\n");
    }

    static Request ReadHead(const std::string& head) {
        Request r;
        size_t end = head.find("\r\n");
        std::string_view line(head.data(), end == std::string::npos ? head.size() : end);
        size_t sp = line.find(' ');
        size_t sp2 = line.find(' ', sp + 1);
        // For "GET /a.bin HTTP/1.1" the spaces are at 3 and 10, giving 6 characters from 4:
        // "/a.bin". Without a second space the length is huge and substr stops at the line's end.
        if (sp != std::string_view::npos) r.path = std::string(line.substr(sp + 1, sp2 - sp - 1));
        // `at` stands on the line end before a header. The last header has none after it, so
        // `next` becomes npos and ends the loop. A repeated name keeps its last value.
        for (size_t at = end; at != std::string::npos && at + 2 < head.size();) {
            size_t next = head.find("\r\n", at + 2);
            std::string h =
                head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
            size_t colon = h.find(':');
            if (colon != std::string::npos) {
                std::string name = h.substr(0, colon);
                std::transform(name.begin(), name.end(), name.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                size_t v = h.find_first_not_of(' ', colon + 1);
                r.headers[name] = v == std::string::npos ? std::string() : h.substr(v);
            }
            at = next;
        }
        return r;
    }

    void Serve(int fd) {
        std::string head;
        char buf[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            // A client that leaves before its head is complete is neither recorded nor answered.
            if (n <= 0) return;
            head.append(buf, static_cast<size_t>(n));
        }
        Request request = ReadHead(head.substr(0, head.find("\r\n\r\n")));
        Answer answer;
        bool scripted = false;
        {
            // The answer is copied so that the lock is free while sending: SendAll and Pause take
            // the same mutex. Recording comes first, so a client that has its answer also finds
            // its request listed.
            std::lock_guard lock(mutex);
            requests[request.path].push_back(request);
            auto it = scripts.find(request.path);
            if (it != scripts.end()) {
                answer = it->second;
                scripted = true;
            }
        }
        if (!scripted) answer = Answer{Head("404 Not Found", {"Content-Length: 0"}), ""};
        std::string out = answer.head;
        if (answer.chunked) out += "Transfer-Encoding: chunked\r\n";
        out += "Connection: close\r\n\r\n";
        if (SendAll(fd, out)) SendBody(fd, answer);
        // Ends the sending side, which marks the end of a body that has neither a length nor
        // chunks. The connection's thread closes the socket afterwards.
        shutdown(fd, SHUT_WR);
    }

    void Accept() {
        for (;;) {
            int fd = accept(listener, nullptr, nullptr);
            if (fd < 0) return;  // the listener was shut down
            std::lock_guard lock(mutex);
            // The destructor has already gone through `sockets` by now, so it would not wake a
            // connection added here.
            if (stopping) {
                close(fd);
                return;
            }
            sockets.push_back(fd);
            connections.emplace_back([this, fd] {
                Serve(fd);
                std::lock_guard lock(mutex);
                // Removed and closed under one lock: a closed number can be reused, and the
                // destructor must not shut down a stranger's socket.
                std::erase(sockets, fd);
                close(fd);
            });
        }
    }
};

HostileHttpServer::HostileHttpServer() : impl_(std::make_unique<Impl>()) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 16) != 0) {
        // The destructor does not run for a constructor that throws, so the socket is closed here.
        if (fd >= 0) close(fd);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    socklen_t len = sizeof a;
    // The port was left at 0 for the system to choose; this reads back its choice.
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    impl_->listener = fd;
    impl_->port = ntohs(a.sin_port);
    impl_->acceptor = std::thread([this] { impl_->Accept(); });
}

// The lock is released before the joins, because a finishing connection thread needs it to remove
// its socket.
HostileHttpServer::~HostileHttpServer() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
        for (int fd : impl_->sockets) shutdown(fd, SHUT_RDWR);  // wakes a waiting recv
    }
    impl_->wake.notify_all();
    shutdown(impl_->listener, SHUT_RDWR);  // wakes the accept
    impl_->acceptor.join();
    // No new connection thread starts once the acceptor has returned.
    for (std::thread& t : impl_->connections) t.join();
    // Closed last, so that its number cannot be reused while the acceptor might still call accept
    // on it.
    close(impl_->listener);
}

// Replaces an earlier script for the path; an answer already being sent is a copy and does not
// change.
void HostileHttpServer::Script(const std::string& path, Answer answer) {
    std::lock_guard lock(impl_->mutex);
    impl_->scripts[path] = std::move(answer);
}

// Url("a.bin") is requested as "/a.bin", which is the key for Script and Requests.
std::string HostileHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + "/" + path;
}

// Returns a copy, so connection threads may add requests while the caller reads; a path nobody
// asked for gives an empty list.
std::vector<HostileHttpServer::Request> HostileHttpServer::Requests(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->requests.find(path);
    return it == impl_->requests.end() ? std::vector<Request>{} : it->second;
}

std::string HostileHttpServer::Head(const std::string& status, const std::vector<std::string>& headers) {
    std::string head = "HTTP/1.1 " + status + "\r\n";
    for (const std::string& h : headers) head += h + "\r\n";
    return head;
}

}  // namespace VornTest
