#include "host/DownloadTask.h"

#include <sys/xattr.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/AtomicFile.h"
#include "engine/ContainedPath.h"
#include "engine/EngineCallback.h"
#include "engine/Log.h"
#include "engine/UtcClock.h"
#include "host/Downloader.h"
#include "host/Extension.h"

namespace Fwk::Util {

namespace fs = std::filesystem;
using VornEngine::HttpRequest;
using VornEngine::HttpRequestState;
using VornEngine::HttpResponse;
using VornEngine::Log;

namespace {

constexpr const char* kValidatorAttribute = "user.vorn.validator";

std::optional<int64_t> ParseInt64(std::string_view s) {
    int64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < 0) return std::nullopt;
    return v;
}

// "bytes X-Y/T" (T may be "*"): the first byte and the complete length (-1 when unknown).
bool ParseContentRange(const std::string& value, int64_t& start, int64_t& total) {
    std::string_view v(value);
    if (v.substr(0, 6) != "bytes ") return false;
    v.remove_prefix(6);
    size_t dash = v.find('-'), slash = v.find('/');
    if (dash == std::string_view::npos || slash == std::string_view::npos || dash > slash) return false;
    auto s = ParseInt64(v.substr(0, dash));
    if (!s) return false;
    std::string_view t = v.substr(slash + 1);
    if (t == "*") {
        total = -1;
    } else {
        auto parsed = ParseInt64(t);
        if (!parsed) return false;
        total = *parsed;
    }
    start = *s;
    return true;
}

// Control characters out, and no UTF-8 sequence cut in two at the end.
std::string CleanErrorBody(const std::string& body) {
    std::string out;
    out.reserve(body.size());
    for (unsigned char c : body)
        if (c >= 0x20 && c != 0x7F) out.push_back(static_cast<char>(c));
    size_t i = out.size();
    size_t back = 0;
    while (i > 0 && back < 4 && (static_cast<unsigned char>(out[i - 1]) & 0xC0) == 0x80) --i, ++back;
    if (i > 0) {
        unsigned char lead = static_cast<unsigned char>(out[i - 1]);
        size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (lead >= 0xC0 && back + 1 < need) out.resize(i - 1);
    }
    return out;
}

std::string ReadSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

DownloadTask::DownloadTask(std::string url, std::string d, std::string name, int32_t fragment)
    : URL(std::move(url)),
      dir(std::move(d)),
      filename(std::move(name)),
      last_receive_time(VornEngine::UtcClock::Now()),
      fragmentSize(fragment) {
    target_ = dir + "/" + filename;
    partial_ = target_ + ".temp";
    tagFile_ = partial_ + ".tag";
}

DownloadTask::~DownloadTask() {
    ClosePartial();
}

void DownloadTask::StreamLargeFile() {
    if (started_) return;
    started_ = true;
    if (!VornEngine::ContainedPath::Resolve(dir, filename)) {
        Log::Warning("DownLoad refused file name: " + filename);
        status = "Error";
        End();
        ReportError("Error");
        return;
    }
    std::error_code ec;
    fs::create_directories(fs::path(target_).parent_path(), ec);

    auto self = shared_from_this();
    request = HttpRequest::Create(VornEngine::HttpMethod::Get, URL,
                                  [self](HttpRequest& r, HttpResponse* resp) { self->OnFinished(r, resp); });
    if (fs::is_regular_file(partial_, ec)) {
        int64_t length = static_cast<int64_t>(fs::file_size(partial_, ec));
        if (!ec && length > 0) {
            request->SetHeader("Range", "bytes=" + std::to_string(length) + "-");
            std::string tag = ReadValidator();
            if (!tag.empty()) request->SetHeader("If-Range", tag);
            resumeFrom_ = length;
            downloadProgress = length;
            // The first speed and delta count only this attempt's bytes.
            last_downloadProgress = static_cast<float>(length);
        }
    }
    truncate_ = resumeFrom_ == 0;
    request->disableCache = true;
    request->streamFragmentSize = fragmentSize > 0 ? static_cast<size_t>(fragmentSize) : kDefaultFragmentSize;
    request->onHeadersReceived = [self](HttpRequest&, HttpResponse& resp) { self->OnHeaders(resp); };
    request->onStreamingData = [self](HttpRequest&, HttpResponse& resp, std::string_view f) {
        self->OnData(resp, f);
    };
    request->Send();
}

void DownloadTask::Abort() {
    if (request) request->Abort();
}

void DownloadTask::OnHeaders(HttpResponse& response) {
    if (ended_ || !response.isSuccess()) return;  // an error answer is reported at its end
    int64_t start = 0, total = -1;
    bool hasRange = false;
    if (auto cr = response.GetFirstHeaderValue("content-range"))
        hasRange = ParseContentRange(*cr, start, total);
    if (!hasRange) start = response.statusCode() == 206 ? resumeFrom_ : 0;

    // Where this body begins in the file decides whether it continues the partial file.
    if (start == 0 && resumeFrom_ > 0) {
        StartOver();
    } else if (start != resumeFrom_) {
        Log::Warning("DownLoad answer starts at " + std::to_string(start) + ", the partial file holds " +
                     std::to_string(resumeFrom_) + " bytes");
        DropPartial();
        status = "Error";
        End();
        if (request) request->Abort();
        ReportError("Error");
        return;
    }

    if (hasRange && total >= 0) {
        downloadLength = total;
    } else if (auto cl = response.GetFirstHeaderValue("content-length")) {
        auto n = ParseInt64(*cl);
        if (n && *n <= std::numeric_limits<int64_t>::max() - start) downloadLength = start + *n;
    } else if (!hasRange) {
        // Without a length the body cannot be told complete: end now, before anything is written.
        status = "OnHeadersError";
        End();
        if (request) request->Abort();
        ReportError("OnHeadersError");
        return;
    }
    bodyWanted_ = true;
    if (start == 0) WriteValidator(response);
}

void DownloadTask::OnData(HttpResponse& response, std::string_view fragment) {
    if (ended_) return;
    if (!response.isSuccess() || !bodyWanted_) {
        if (errorBody_.size() < kErrorBodyLimit)
            errorBody_.append(fragment.substr(0, kErrorBodyLimit - errorBody_.size()));
        return;
    }
    if ((!file_ && !OpenPartial()) ||
        std::fwrite(fragment.data(), 1, fragment.size(), file_) != fragment.size()) {
        Log::Warning("DownLoad cannot write " + partial_);
        status = "Error";
        End();
        if (request) request->Abort();
        ClosePartial();
        ReportError("Error");
        return;
    }
    downloadProgress += static_cast<int64_t>(fragment.size());
    float received = static_cast<float>(downloadProgress);
    progress = downloadLength > 0 ? received / static_cast<float>(downloadLength) : 0.0f;
    if (process_func) VornEngine::EngineCallback::Run([&] { process_func(progress); });
    int64_t now = VornEngine::UtcClock::Now();
    if (processEx_func) {
        float speed = 0;
        if (last_receive_time > 0 && now - last_receive_time >= 1) {
            float bytes = received - last_downloadProgress;
            double seconds =
                static_cast<double>(now - last_receive_time) / VornEngine::UtcClock::kTicksPerSecond;
            speed = static_cast<float>(static_cast<double>(bytes) / seconds);
        }
        float delta = received - last_downloadProgress;
        float total = static_cast<float>(downloadLength);
        VornEngine::EngineCallback::Run([&] { processEx_func(progress, received, total, speed, delta); });
    }
    last_receive_time = now;
    last_downloadProgress = received;
}

void DownloadTask::OnFinished(HttpRequest& req, HttpResponse* response) {
    Log::Info(std::string("req.State:") + VornEngine::HttpRequestStateName(req.state()));
    request = nullptr;
    if (ended_) {
        ClosePartial();  // already reported; this is the abort that followed
        return;
    }
    switch (req.state()) {
        case HttpRequestState::Finished:
            if (response && response->isSuccess()) {
                FinishBody(*response);
                return;
            }
            if (response) {
                status = "Request finished Successfully, but the server sent an error. Status Code: " +
                         std::to_string(response->statusCode()) + "-" + response->message() +
                         " Message: " + CleanErrorBody(errorBody_);
                Log::Warning(status);
                ClosePartial();
                // The partial file no longer fits the file on the server: the next attempt starts fresh.
                if (response->statusCode() == 416) DropPartial();
                End();
                ReportError(status);
                Log::Info("DownLoad Finished");
                ReportFinish();
                return;
            }
            status = "Request Finished with Error! No Exception";
            Log::Warning(status);
            ClosePartial();
            End();
            ReportError("Error");
            return;
        case HttpRequestState::Error:
            status = "Request Finished with Error! " + (req.errorMessage().empty()
                                                            ? std::string("No Exception")
                                                            : req.errorMessage() + "\n" + req.errorDetail());
            Log::Warning(status);
            ClosePartial();
            End();
            ReportError("Error");
            return;
        case HttpRequestState::Aborted:
            status = "Request Aborted!";
            Log::Warning(status);
            ClosePartial();
            End();
            ReportError("Aborted");
            return;
        case HttpRequestState::ConnectionTimedOut:
            status = "Connection Timed Out!";
            Log::Warning(status);
            ClosePartial();
            End();
            ReportError("ConnectionTimedOut");
            return;
        case HttpRequestState::TimedOut:
            status = "Processing the request Timed Out!";
            Log::Warning(status);
            ClosePartial();
            End();
            ReportError("TimedOut");
            return;
        default:
            return;
    }
}

void DownloadTask::FinishBody(HttpResponse& response) {
    bool written = true;
    if (!file_ && (truncate_ || !fs::exists(partial_))) written = OpenPartial();  // an empty body
    if (file_ && std::fclose(file_) != 0) written = false;
    file_ = nullptr;
    if (written && downloadLength > 0 && downloadProgress != downloadLength) {
        // The transfer ended cleanly, yet the file is not the length the headers gave.
        status = "Request Finished with Error! The file ends at " + std::to_string(downloadProgress) +
                 " of " + std::to_string(downloadLength) + " bytes";
        Log::Warning(status);
        if (downloadProgress > downloadLength) DropPartial();  // no prefix of the file either
        End();
        ReportError("Error");
        return;
    }
    status = "Streaming finished!";

    bool good = written;
    if (good && !Downloader::ignore_down_verify) {
        if (auto expected = response.GetFirstHeaderValue("content-md5")) {
            std::string actual;
            try {
                actual = ZVFwk::Core::Extension::EncodeMd5File_base64(partial_, false);
            } catch (const std::exception& e) {
                Log::Warning(e.what());
            }
            if (*expected != actual) {
                Log::Warning("DownLoad content-md5 mismatch: " + target_);
                DropPartial();  // the last good copy of the target stays
                good = false;
            }
        }
    }
    std::error_code ec;
    if (good) {
        removexattr(partial_.c_str(), kValidatorAttribute);
        ec = VornEngine::AtomicFile::Replace(partial_, target_);  // replaces the target in one step
        if (ec) {
            Log::Warning("DownLoad cannot replace " + target_ + ": " + ec.message());
            good = false;
        } else {
            fs::remove(tagFile_, ec);
        }
    }
    if (!good) {
        status = "Error";
        End();
        ReportError("Error");
    } else {
        End();
    }
    Log::Info("DownLoad Finished");
    ReportFinish();
}

bool DownloadTask::End() {
    if (ended_) return false;
    ended_ = true;
    if (onEnded_) {
        auto release = std::move(onEnded_);
        onEnded_ = nullptr;
        release();
    }
    return true;
}

void DownloadTask::ReportError(const std::string& s) {
    if (error_func) VornEngine::EngineCallback::Run([&] { error_func(s); });
}

void DownloadTask::ReportFinish() {
    if (finish_func) VornEngine::EngineCallback::Run([&] { finish_func(status, dir + "/" + filename); });
}

void DownloadTask::StartOver() {
    truncate_ = true;
    downloadProgress = 0;
    last_downloadProgress = 0;
    resumeFrom_ = 0;
}

bool DownloadTask::OpenPartial() {
    file_ = std::fopen(partial_.c_str(), truncate_ ? "wb" : "ab");
    truncate_ = false;
    if (file_ && validatorPending_) StoreValidator();
    return file_ != nullptr;
}

void DownloadTask::ClosePartial() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void DownloadTask::DropPartial() {
    ClosePartial();
    std::error_code ec;
    fs::remove(partial_, ec);
    fs::remove(tagFile_, ec);
}

void DownloadTask::WriteValidator(const HttpResponse& response) {
    auto etag = response.GetFirstHeaderValue("etag");
    if (etag && etag->rfind("W/", 0) != 0) {
        validator_ = *etag;  // a weak tag cannot guard a range
    } else if (auto modified = response.GetFirstHeaderValue("last-modified")) {
        validator_ = *modified;
    } else {
        validator_.clear();
    }
    validatorPending_ = true;
}

// The validator lives on the partial file as an extended attribute, or beside it in the tag
// file where the file system has none.
void DownloadTask::StoreValidator() {
    validatorPending_ = false;
    int fd = fileno(file_);
    std::error_code ec;
    if (validator_.empty()) {
        fremovexattr(fd, kValidatorAttribute);
        fs::remove(tagFile_, ec);
        return;
    }
    if (fsetxattr(fd, kValidatorAttribute, validator_.data(), validator_.size(), 0) == 0) {
        fs::remove(tagFile_, ec);
        return;
    }
    try {
        VornEngine::AtomicFile out(tagFile_);
        out.Write(validator_);
        out.Commit();
    } catch (const std::exception& e) {
        Log::Warning(e.what());
    }
}

std::string DownloadTask::ReadValidator() const {
    char buf[4096];
    ssize_t n = getxattr(partial_.c_str(), kValidatorAttribute, buf, sizeof buf);
    if (n > 0) return std::string(buf, static_cast<size_t>(n));
    return ReadSmallFile(tagFile_);
}

}  // namespace Fwk::Util
