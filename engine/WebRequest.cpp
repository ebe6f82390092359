#include "engine/WebRequest.h"

#include "engine/Url.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/MainThread.h"
#include "engine/Path.h"
#include "engine/Utf8.h"

namespace VornEngine {

namespace {

bool StartsWithNoCase(const std::string& s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding; nullopt for a broken escape or an encoded NUL.
std::optional<std::string> PercentDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out.push_back(s[i]);
            continue;
        }
        if (i + 2 >= s.size()) return std::nullopt;
        int hi = HexDigit(s[i + 1]);
        int lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

}  // namespace

WebRequest::Ptr WebRequest::Get(std::string uri) {
    return Ptr(new WebRequest(std::move(uri)));
}

std::string WebRequest::FileUri(const std::string& path) {
    return "file://" + Url::EncodePath(Path::GetFullPath(path));
}

AsyncOperationPtr WebRequest::SendWebRequest() {
    if (op_) return op_;
    op_ = std::make_shared<AsyncOperation>();
    auto self = shared_from_this();
    if (StartsWithNoCase(uri_, "file://")) {
        MainThread::Post([self] { self->ReadFile(); });
    } else if (StartsWithNoCase(uri_, "http://") || StartsWithNoCase(uri_, "https://")) {
        http_ = HttpRequest::Create(HttpMethod::Get, uri_, [self](HttpRequest& req, HttpResponse* resp) {
            self->http_ = nullptr;
            if (req.state() == HttpRequestState::Finished && resp) {
                self->responseCode_ = resp->statusCode();
                self->body_ = resp->data();
                if (resp->isSuccess())
                    self->Finish(Result::Success, "");
                else
                    self->Finish(Result::ProtocolError,
                                 "HTTP/1.1 " + std::to_string(resp->statusCode()) + " " + resp->message());
            } else if (req.state() == HttpRequestState::Aborted) {
                self->Finish(Result::ConnectionError, "Request aborted");
            } else {
                std::string why =
                    req.errorMessage().empty() ? HttpRequestStateName(req.state()) : req.errorMessage();
                self->Finish(Result::ConnectionError, why);
            }
        });
        http_->Send();
    } else {
        MainThread::Post([self] { self->Finish(Result::ConnectionError, "Unsupported URI: " + self->uri_); });
    }
    return op_;
}

void WebRequest::Abort() {
    aborted_ = true;
    if (http_) http_->Abort();
}

void WebRequest::ReadFile() {
    if (aborted_) {
        Finish(Result::ConnectionError, "Request aborted");
        return;
    }
    std::string rest = uri_.substr(7);
    if (StartsWithNoCase(rest, "localhost/")) rest = rest.substr(9);
    auto path = PercentDecode(rest);
    if (!path || path->empty() || path->front() != '/') {
        Finish(Result::DataProcessingError, "Malformed file URI: " + uri_);
        return;
    }
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(*path, ec)) in.open(*path, std::ios::binary);
    if (!in.is_open()) {
        Finish(Result::ConnectionError, "Cannot read file: " + *path);
        return;
    }
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) {
        Finish(Result::ConnectionError, "Cannot read file: " + *path);
        return;
    }
    body_ = s.str();
    responseCode_ = 200;
    Finish(Result::Success, "");
}

void WebRequest::Finish(Result result, std::string error) {
    if (op_->isDone()) return;
    result_ = result;
    error_ = std::move(error);
    op_->Complete();
}

std::string WebRequest::text() const {
    return std::string(Utf8::StripBom(body_));
}

}  // namespace VornEngine
