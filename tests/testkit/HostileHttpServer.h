#pragma once
// A loopback HTTP server (127.0.0.1, port chosen by the system) that answers each path with a
// scripted answer, written byte for byte on a raw socket so that it can lie: any head (a
// missing, garbled or multipart Content-Range), a body that trickles, never ends or comes in
// chunks. Every connection is served on its own thread and closed after one answer; the
// destructor wakes and joins all of them. It records the request heads of every path.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VornTest {

class HostileHttpServer {
public:
    struct Answer {
        // The status line and header lines, each ending in "\r\n"; the server adds
        // "Connection: close", "Transfer-Encoding: chunked" for a chunked body, and the blank line.
        std::string head = "HTTP/1.1 200 OK\r\n";
        std::string body;
        bool chunked = false;     // the body goes as chunks, one per piece written
        bool lastChunk = true;    // a chunked body ends with its zero-length chunk (false: cut)
        bool endless = false;     // the body repeats until the client goes away
        double byteInterval = 0;  // seconds between the body's bytes, one at a time; 0: all at once
    };
    struct Request {
        std::string path;
        std::map<std::string, std::string> headers;  // names in lower case
        std::string header(const std::string& lowerName) const {
            auto it = headers.find(lowerName);
            return it == headers.end() ? std::string() : it->second;
        }
    };

    HostileHttpServer();
    ~HostileHttpServer();
    HostileHttpServer(const HostileHttpServer&) = delete;
    HostileHttpServer& operator=(const HostileHttpServer&) = delete;

    // `path` as requested ("/a.bin"); a path without a script is answered 404.
    void Script(const std::string& path, Answer answer);
    // "http://127.0.0.1:<port>/" + path (path without its leading "/").
    std::string Url(const std::string& path) const;
    std::vector<Request> Requests(const std::string& path) const;

    // "HTTP/1.1 <status>\r\n" followed by the header lines given.
    static std::string Head(const std::string& status, const std::vector<std::string>& headers);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace VornTest
