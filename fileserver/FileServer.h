#pragma once
// The update file server's HTTP serving, shared by vorn-devserver and the tests. It listens on
// 127.0.0.1 (port chosen by the system) and serves the files of one folder on its own threads:
// Range requests (206 with content-range, 416 past the end), content-length, an ETag validator
// honoured through If-Range, an optional content-md5 (Base64 of the whole file's MD5) and, per
// path, faults that tests ask for. It counts and records the requests of every path. Extra
// routes answer what a handler returns.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VornServe {

class FileServer {
public:
    // What goes wrong when a path is asked for. The default serves the file as it is.
    struct Fault {
        int status = 0;                    // answer this status with `body` instead of the file
        std::string body;                  // the body of a `status` answer
        int64_t cutAfter = -1;             // close the connection after this many body bytes
        int64_t stallAfter = -1;           // hold the body after this many bytes until released
        bool noLength = false;             // neither content-length nor content-range
        bool wrongMd5 = false;             // a content-md5 that does not match the file
        bool ignoreRange = false;          // 200 with the whole body even for a Range request
        bool rangeNotSatisfiable = false;  // 416 for every ranged request
        int64_t rangeFrom = -1;            // a ranged answer starts here, whatever was asked
        bool noContentRange = false;       // a 206 without its content-range header
        bool lastModifiedOnly = false;     // Last-Modified as the validator instead of ETag
    };

    struct Request {
        std::string method;
        std::string path;
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
        std::string header(const std::string& lowerName) const {
            auto it = headers.find(lowerName);
            return it == headers.end() ? std::string() : it->second;
        }
    };

    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
        std::vector<std::pair<std::string, std::string>> headers;
    };
    using Handler = std::function<Reply(const Request&)>;

    // Serves `root`; `contentMd5` adds the content-md5 header to file answers. Port 0 lets the
    // system choose one.
    explicit FileServer(std::string root, bool contentMd5 = true, int port = 0);
    // Stops listening, releases stalled answers and joins the server's threads.
    ~FileServer();
    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>/" + path (path without its leading "/").
    std::string Url(const std::string& path) const;
    const std::string& root() const { return root_; }

    void SetContentMd5(bool on);
    // Faults are keyed by the request path ("/a/b.bin").
    void SetFault(const std::string& path, Fault fault);
    void ClearFault(const std::string& path);
    void ClearFaults();
    // Lets every answer held at its stall point go on; later answers stall again until the next
    // release (clear the fault to let them through).
    void ReleaseStalls();
    // Answers held at their stall point right now.
    int StalledCount() const;

    // A route for `method` ("GET", "POST") and exact `path`, taking precedence over files.
    void Route(const std::string& method, const std::string& path, Handler handler);

    // One line per answered request ("GET /a/b.bin 206 range=bytes=0-9 bytes=10"), passed to
    // `log` on a server thread; an empty function stops the log.
    void SetRequestLog(std::function<void(const std::string&)> log);

    int RequestCount(const std::string& path) const;
    std::vector<Request> Requests(const std::string& path) const;
    void ResetCounts();

    // The validator the server sends for a file (ETag form), for tests of If-Range.
    static std::string ETagOf(const std::string& filePath);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string root_;
    int port_ = 0;
};

}  // namespace VornServe
