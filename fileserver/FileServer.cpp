#include "fileserver/FileServer.h"

// The distribution's library is built with these; the header must agree with it.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/Digest.h"

namespace VornServe {

namespace fs = std::filesystem;

namespace {

// The most that one call of the body writer reads and sends, so memory use does not grow with the
// file.
constexpr size_t kChunk = 256 * 1024;

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 may have.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string HttpDate(fs::file_time_type t) {
    // File times use a clock with its own epoch, so they are first converted to system time and
    // then to the tick length that to_time_t accepts.
    auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        fs::file_time_type::clock::to_sys(t));
    std::time_t secs = std::chrono::system_clock::to_time_t(sys);
    std::tm tm{};
    // HTTP dates are in GMT. The _r form fills the caller's own struct, so handlers running at
    // once do not overwrite each other's result.
    gmtime_r(&secs, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return buf;
}

// "bytes=S-" or "bytes=S-E"; false for anything else (suffix and multiple ranges included).
bool ParseRange(const std::string& value, int64_t& start, int64_t& end) {
    if (value.rfind("bytes=", 0) != 0) return false;
    std::string range = value.substr(6);
    size_t dash = range.find('-');
    // A dash in first place is the suffix form, such as "-500", and a comma means several ranges.
    if (dash == std::string::npos || dash == 0 || range.find(',') != std::string::npos) return false;
    try {
        start = std::stoll(range.substr(0, dash));
        // "bytes=100-199" gives 100 and 199; "bytes=100-" gives 100 and -1, where -1 stands for
        // the end of the file.
        end = dash + 1 < range.size() ? std::stoll(range.substr(dash + 1)) : -1;
    } catch (const std::exception&) {
        // stoll throws on text that is no number and on numbers too large. The request then counts
        // as having no range and gets the whole file.
        return false;
    }
    return start >= 0 && (end < 0 || end >= start);
}

// Where a request path lies under the root; empty when it would leave it.
std::string Resolve(const std::string& root, const std::string& path) {
    // The leading slash has to go, because joining an absolute path to the root would replace the
    // root. Normalising folds "a/../b" into "b", so a ".." that remains climbs above the start:
    // "/a/../../x" becomes "../x" and is refused below.
    fs::path rel = fs::path(path).relative_path().lexically_normal();
    if (rel.empty()) return {};
    for (auto& part : rel)
        if (part == "..") return {};
    return (fs::path(root) / rel).string();
}

}  // namespace

struct FileServer::Impl {
    httplib::Server server;
    std::thread thread;

    // Guards the settings, counters and maps below. It is not recursive, so no callback may be
    // called while it is held.
    mutable std::mutex mutex;
    std::condition_variable stallChanged;
    bool contentMd5 = true;
    bool stopping = false;
    // Goes up by one with each ReleaseStalls; a stalled body compares it with the value it saw on
    // arrival.
    int64_t stallGeneration = 0;
    int stalled = 0;
    // Keyed by the exact request path. An entry stays in force for every request until it is
    // cleared or replaced.
    std::map<std::string, Fault> faults;
    std::map<std::pair<std::string, std::string>, Handler> routes;
    std::map<std::string, std::vector<Request>> requests;
    std::function<void(const std::string&)> requestLog;
    std::map<std::string, std::pair<std::string, std::string>> md5Cache;  // path -> (etag, md5)

    Request Record(const httplib::Request& req) {
        Request r;
        r.method = req.method;
        r.path = req.path;
        // Lower-case names let callers look headers up without regard to spelling. If a header is
        // repeated, the last value wins.
        for (auto& [name, value] : req.headers) r.headers[Lower(name)] = value;
        r.body = req.body;
        std::lock_guard lock(mutex);
        requests[r.path].push_back(r);
        return r;
    }

    std::string Md5Of(const std::string& file, const std::string& etag) {
        {
            std::lock_guard lock(mutex);
            // The cached digest counts only while the etag matches, so a file whose time or size
            // has changed is hashed again.
            auto it = md5Cache.find(file);
            if (it != md5Cache.end() && it->second.first == etag) return it->second.second;
        }
        // Hashing runs without the lock so that a large file does not hold up other requests. Two
        // requests may hash the same file at once; both then store their result under the same
        // key.
        auto md5 = VornEngine::Digest::Md5File(file);
        std::string text = md5 ? VornEngine::Digest::ToBase64(*md5) : std::string();
        std::lock_guard lock(mutex);
        md5Cache[file] = {etag, text};
        return text;
    }

    // Blocks a body that reached its stall point until the next release or the server stops.
    void Stall() {
        std::unique_lock lock(mutex);
        // Remembering the generation lets one release free all bodies waiting now without
        // affecting later ones, and there is no flag to reset. A body that arrives at generation 3
        // sleeps until the number differs from 3.
        int64_t generation = stallGeneration;
        ++stalled;
        stallChanged.notify_all();
        // The wait gives up the mutex while it sleeps, which lets ReleaseStalls and other requests
        // in. The condition is tested again after each wake-up.
        stallChanged.wait(lock, [&] { return stopping || stallGeneration != generation; });
        --stalled;
    }

    void Handle(const httplib::Request& req, httplib::Response& res) {
        Request record = Record(req);
        Handler route;
        Fault fault;
        bool md5On;
        {
            // Route, fault and setting are copied under the lock. The route can then call back
            // into the server without a deadlock, and a change made meanwhile affects only later
            // requests.
            std::lock_guard lock(mutex);
            auto r = routes.find({req.method, req.path});
            if (r != routes.end()) route = r->second;
            auto f = faults.find(req.path);
            if (f != faults.end()) fault = f->second;
            md5On = contentMd5;
        }
        // The library would apply the Range itself; this server decides every answer alone.
        const_cast<httplib::Request&>(req).ranges.clear();

        // A route wins over a fault for the same path, and neither needs a file to exist.
        if (route) {
            Reply reply = route(record);
            res.status = reply.status;
            for (auto& [name, value] : reply.headers) res.set_header(name, value);
            res.set_content(reply.body, reply.contentType);
            return;
        }
        // A status of 0 means no fixed answer; the fault's other settings then shape the file's
        // answer.
        if (fault.status) {
            res.status = fault.status;
            res.set_content(fault.body, "text/plain");
            return;
        }
        ServeFile(req, res, fault, md5On);
    }

    void ServeFile(const httplib::Request& req, httplib::Response& res, const Fault& fault, bool md5On) {
        std::string file = Resolve(rootPath, req.path);
        std::error_code ec;
        // The error-code form returns false for a missing file instead of throwing, so refused
        // paths, missing files and directories all end in the same 404.
        if (file.empty() || !fs::is_regular_file(file, ec)) {
            res.status = 404;
            res.set_content("Not Found: " + req.path, "text/plain");
            return;
        }
        int64_t size = static_cast<int64_t>(fs::file_size(file, ec));
        std::string etag = ETagOf(file);
        std::string lastModified = HttpDate(fs::last_write_time(file, ec));
        // If-Range is compared with the validator this answer sends, so a client that echoes what
        // it was given matches in either mode.
        std::string validator = fault.lastModifiedOnly ? lastModified : etag;
        if (fault.lastModifiedOnly)
            res.set_header("Last-Modified", lastModified);
        else
            res.set_header("ETag", etag);
        res.set_header("Accept-Ranges", "bytes");
        if (md5On) {
            // The digest covers the whole file even when only a range is sent. The wrong one is a
            // well-formed digest of other text.
            std::string md5 = fault.wrongMd5 ? VornEngine::Digest::ToBase64(VornEngine::Digest::Md5("wrong"))
                                             : Md5Of(file, etag);
            res.set_header("Content-MD5", md5);
        }

        // Both ends are inclusive, as in HTTP: a file of 1000 bytes runs from 0 to 999. An empty
        // file gives an end of -1 and so a length of 0.
        int64_t start = 0, end = size - 1;
        int64_t askedStart = 0, askedEnd = -1;
        bool ranged =
            req.has_header("Range") && ParseRange(req.get_header_value("Range"), askedStart, askedEnd);
        if (ranged && fault.rangeNotSatisfiable) {
            RangeNotSatisfiable(res, size);
            return;
        }
        bool honour = ranged && !fault.ignoreRange;
        // A different validator means the client's partial copy belongs to another version of the
        // file, so it gets the whole file with status 200.
        if (honour && req.has_header("If-Range") && req.get_header_value("If-Range") != validator)
            honour = false;
        if (honour) {
            if (askedStart >= size) {
                RangeNotSatisfiable(res, size);
                return;
            }
            // The fault moves the start away from what was asked, and Content-Range, if sent,
            // reports the moved start.
            start = fault.rangeFrom >= 0 ? std::min(fault.rangeFrom, size) : askedStart;
            // An end past the file is cut back: "bytes=900-2000" of 1000 bytes becomes 900-999, a
            // length of 100.
            end = askedEnd >= 0 ? std::min(askedEnd, size - 1) : size - 1;
            res.status = 206;
            if (!fault.noContentRange && !fault.noLength)
                res.set_header("Content-Range", "bytes " + std::to_string(start) + "-" + std::to_string(end) +
                                                    "/" + std::to_string(size));
        } else {
            res.status = 200;
        }
        // A moved start can lie beyond the end, for instance 600 against 499, which would
        // otherwise give a negative length.
        int64_t length = std::max<int64_t>(0, end - start + 1);
        if (length == 0 && !fault.noLength) {
            res.set_header("Content-Length", "0");
            return;
        }

        // The body is written after this method has returned, so the writer shares ownership of
        // the file, and the last copy closes it. The deleter tests for null because shared_ptr
        // calls it even then.
        auto in = std::shared_ptr<std::FILE>(std::fopen(file.c_str(), "rb"), [](std::FILE* f) {
            if (f) std::fclose(f);
        });
        if (!in) {
            res.status = 500;
            res.set_content("cannot open " + req.path, "text/plain");
            return;
        }
        // Writes the next piece of the body; false ends the answer (and the connection).
        auto write = [this, in, start, length, fault](size_t offset, httplib::DataSink& sink) {
            int64_t sent = static_cast<int64_t>(offset);
            if (sent >= length) return false;
            // The full length has been announced, so ending here leaves the client with a body
            // that is too short.
            if (fault.cutAfter >= 0 && sent >= fault.cutAfter) return false;
            // Equality is enough because pieces are trimmed to end exactly at the stall point.
            // With a stall at 300000 the pieces are 262144 and 37856 bytes, and the third call
            // stalls. Afterwards the offset has moved on, so it happens once per body.
            if (fault.stallAfter >= 0 && sent == fault.stallAfter) Stall();
            {
                std::lock_guard lock(mutex);
                // Tested after the stall because shutting down also wakes a stalled body, which
                // must not go on sending.
                if (stopping) return false;
            }
            int64_t n = std::min<int64_t>(static_cast<int64_t>(kChunk), length - sent);
            if (fault.cutAfter >= 0) n = std::min(n, fault.cutAfter - sent);
            if (fault.stallAfter > sent) n = std::min(n, fault.stallAfter - sent);
            std::vector<char> buf(static_cast<size_t>(n));
            // The position is set from the offset on each call, so a short read merely makes the
            // next piece start earlier.
            if (fseeko(in.get(), start + sent, SEEK_SET) != 0) return false;
            size_t got = std::fread(buf.data(), 1, buf.size(), in.get());
            if (got == 0) return false;
            return sink.write(buf.data(), got);
        };
        if (fault.noLength) {
            res.set_content_provider("application/octet-stream",
                                     [write, length](size_t offset, httplib::DataSink& sink) {
                                         // The end is checked before calling write, which returns
                                         // false there; that would break off the answer instead of
                                         // finishing it.
                                         if (static_cast<int64_t>(offset) >= length) {
                                             sink.done();
                                             return true;
                                         }
                                         return write(offset, sink);
                                     });
        } else {
            res.set_content_provider(
                static_cast<size_t>(length), "application/octet-stream",
                [write](size_t offset, size_t, httplib::DataSink& sink) { return write(offset, sink); });
        }
    }

    static void RangeNotSatisfiable(httplib::Response& res, int64_t size) {
        res.status = 416;
        res.set_header("Content-Range", "bytes */" + std::to_string(size));
        res.set_content("Range Not Satisfiable", "text/plain");
    }

    // Set before the server thread starts and not changed afterwards, so it is read without the
    // lock.
    std::string rootPath;
};

FileServer::FileServer(std::string root, bool contentMd5, int port)
    : impl_(std::make_unique<Impl>()), root_(root) {
    // The move comes after root_ has been copied from the parameter in the initialiser list.
    impl_->rootPath = std::move(root);
    impl_->contentMd5 = contentMd5;
    auto& s = impl_->server;
    s.set_keep_alive_max_count(1'000'000);
    s.set_keep_alive_timeout(5);
    s.set_tcp_nodelay(true);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { impl_->Handle(req, res); };
    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        std::function<void(const std::string&)> log;
        {
            std::lock_guard lock(impl_->mutex);
            // The callback is copied so that it runs without the lock and may call the server's
            // own methods.
            log = impl_->requestLog;
        }
        if (!log) return;
        std::string range = req.get_header_value("Range");
        // File answers are produced piece by piece and leave the body empty, so the announced
        // length is logged for them, even if a fault cuts the body short.
        size_t bytes = res.body.empty() ? res.content_length_ : res.body.size();
        // A line reads like "GET /a.bin 206 range=bytes=100-199 bytes=100".
        log(req.method + " " + req.path + " " + std::to_string(res.status) +
            " range=" + (range.empty() ? "-" : range) + " bytes=" + std::to_string(bytes));
    });
    s.Get(".*", handler);
    s.Post(".*", handler);
    s.Put(".*", handler);
    s.Delete(".*", handler);
    // Port 0 lets the system choose a free port. Both branches leave a value of 0 or less on
    // failure, which is turned into an exception below.
    if (port == 0)
        port_ = s.bind_to_any_port("127.0.0.1");
    else
        port_ = s.bind_to_port("127.0.0.1", port) ? port : -1;
    if (port_ <= 0) throw std::runtime_error("FileServer: cannot bind 127.0.0.1");
    // The socket is already bound, so the port is known before the thread starts. The constructor
    // then waits until the server is running, so a client may connect as soon as it returns.
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    while (!impl_->server.is_running()) std::this_thread::yield();
}

FileServer::~FileServer() {
    {
        std::lock_guard lock(impl_->mutex);
        // The flag is set under the mutex and before the wake-up, so a body about to sleep cannot
        // miss it. Without this, a stalled handler would keep the join below waiting.
        impl_->stopping = true;
    }
    impl_->stallChanged.notify_all();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

std::string FileServer::Url(const std::string& path) const {
    // Leading slashes are removed and one is put back, so "a/b" and "/a/b" give the same address.
    std::string p = path;
    while (!p.empty() && p.front() == '/') p.erase(0, 1);
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + p;
}

void FileServer::SetContentMd5(bool on) {
    std::lock_guard lock(impl_->mutex);
    impl_->contentMd5 = on;
}

void FileServer::SetFault(const std::string& path, Fault fault) {
    std::lock_guard lock(impl_->mutex);
    impl_->faults[path] = std::move(fault);
}

void FileServer::ClearFault(const std::string& path) {
    std::lock_guard lock(impl_->mutex);
    impl_->faults.erase(path);
}

void FileServer::ClearFaults() {
    std::lock_guard lock(impl_->mutex);
    impl_->faults.clear();
}

void FileServer::ReleaseStalls() {
    {
        std::lock_guard lock(impl_->mutex);
        // The number rises even if nothing is stalled; a body that stalls later still waits for
        // the next release.
        ++impl_->stallGeneration;
    }
    impl_->stallChanged.notify_all();
}

int FileServer::StalledCount() const {
    // Lets a caller wait until a body has really reached its stall point before acting on it.
    std::lock_guard lock(impl_->mutex);
    return impl_->stalled;
}

void FileServer::SetRequestLog(std::function<void(const std::string&)> log) {
    std::lock_guard lock(impl_->mutex);
    impl_->requestLog = std::move(log);
}

void FileServer::Route(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    // The method and the path must match exactly. Registering the same pair again replaces the
    // handler.
    impl_->routes[{method, path}] = std::move(handler);
}

int FileServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->requests.find(path);
    // Requests are recorded before they are answered, so the count includes those still in
    // progress and those that got an error.
    return it == impl_->requests.end() ? 0 : static_cast<int>(it->second.size());
}

std::vector<FileServer::Request> FileServer::Requests(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->requests.find(path);
    return it == impl_->requests.end() ? std::vector<Request>{} : it->second;
}

void FileServer::ResetCounts() {
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
}

std::string FileServer::ETagOf(const std::string& filePath) {
    // With an error code, a missing file gives a tag built from the error values instead of an
    // exception.
    std::error_code ec;
    auto size = fs::file_size(filePath, ec);
    auto mtime = fs::last_write_time(filePath, ec).time_since_epoch().count();
    char buf[64];
    // The tag is the modification time in raw ticks and the size, both in hexadecimal and inside
    // quotes: 4096 ticks and 255 bytes give "1000-ff". It changes with either value and needs no
    // reading of the content.
    std::snprintf(buf, sizeof buf, "\"%llx-%llx\"", static_cast<unsigned long long>(mtime),
                  static_cast<unsigned long long>(size));
    return buf;
}

}  // namespace VornServe
