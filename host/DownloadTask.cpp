/*
 * Streams one HTTP answer into a partial file and moves it over the target once it is complete.
 * StreamLargeFile sends the request; the client then calls OnHeaders, OnData for the fragments,
 * and OnFinished. OnHeaders decides whether the body continues the partial file or begins it
 * again, and OnData relies on the length and state it sets. Endings pass through End, where the
 * first one wins and later ones do nothing. The partial file and its validator stay on disk after
 * an interruption, which is what lets a later task resume.
 */
#include "host/DownloadTask.h"

#include <sys/xattr.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <utility>

#include "engine/AtomicFile.h"
#include "engine/ContainedPath.h"
#include "engine/EngineCallback.h"
#include "engine/HttpHeaders.h"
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

// Linux lets ordinary processes set attributes in the "user." namespace. Changing the name would
// leave validators already stored on partial files unseen.
constexpr const char* kValidatorAttribute = "user.vorn.validator";

// Accepts a whole string of decimal digits only: "1000" gives 1000, while an empty string, "12a",
// "-5" or a number too large for 64 bits gives nothing.
std::optional<int64_t> ParseInt64(std::string_view s) {
    int64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < 0) return std::nullopt;
    return v;
}

// "bytes X-Y/T" (T may be "*", a length not known yet) whose parts fit together: X <= Y < T.
std::optional<VornEngine::HttpHeaders::ContentRange> ReadableRange(const std::string& value) {
    auto range = VornEngine::HttpHeaders::ParseContentRange(value);
    if (!range || range->first > range->last) return std::nullopt;
    // A total of -1 stands for "*". With a total of 1000, "500-999" passes and "500-1000" does
    // not, as the last position counts from 0.
    if (range->total != -1 && range->last >= range->total) return std::nullopt;
    return range;
}

// A body of several ranges, each with its own head: nothing of it is the file's bytes as they stand.
bool IsMultipart(const HttpResponse& response) {
    auto type = response.GetFirstHeaderValue("content-type");
    if (!type) return false;
    // Twenty characters is the length of "multipart/byteranges", so a boundary parameter after it
    // does not disturb the comparison.
    std::string lower(VornEngine::HttpHeaders::Trim(*type).substr(0, 20));
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower == "multipart/byteranges";
}

// Control characters out, and no UTF-8 sequence cut in two at the end.
std::string CleanErrorBody(const std::string& body) {
    std::string out;
    out.reserve(body.size());
    for (unsigned char c : body)
        if (c >= 0x20 && c != 0x7F) out.push_back(static_cast<char>(c));
    // The collected body stops at a byte limit, which can fall inside a character. Step back over
    // up to four continuation bytes to find the lead byte, then compare what it needs with what is
    // there. For an ending of E2 82, back is 1 and need is 3, so 2 < 3 and both bytes go.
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

// Every ending of a task, in one place: what the status reads, what the error callback is told,
// and whether the finish callback is called too.
struct Ending {
    DownloadResult result;
    const char* name;
    const char* status;     // the status text, unless the ending gives its own detail
    const char* errorWord;  // what error_func receives; "" the status text itself; null nothing
    bool finishReport;
    bool warn;  // the status text is logged as a warning (a detail always is)
};

// Indexed directly by the enumeration's value, so rows and enumerators must keep the same order.
// ServerError leaves its texts empty because OnFinished supplies the detail.
constexpr Ending kEndings[] = {
    {DownloadResult::Finished, "Finished", "Streaming finished!", nullptr, true, false},
    {DownloadResult::Refused, "Refused", "Error", "Error", false, false},
    {DownloadResult::Downing, "Downing", "downing", "downing", false, false},
    {DownloadResult::HeadersError, "HeadersError", "OnHeadersError", "OnHeadersError", false, false},
    {DownloadResult::ServerError, "ServerError", "", "", true, true},
    {DownloadResult::VerifyFailed, "VerifyFailed", "Error", "Error", true, false},
    {DownloadResult::NotPlaced, "NotPlaced", "Error", "Error", true, false},
    {DownloadResult::Failed, "Failed", "Error", "Error", false, false},
    {DownloadResult::Aborted, "Aborted", "Request Aborted!", "Aborted", false, true},
    {DownloadResult::ConnectionTimedOut, "ConnectionTimedOut", "Connection Timed Out!", "ConnectionTimedOut",
     false, true},
    {DownloadResult::TimedOut, "TimedOut", "Processing the request Timed Out!", "TimedOut", false, true},
};

// Checked at compile time, since a misplaced row would silently give a result another one's texts
// and callbacks.
constexpr bool RowsInOrder() {
    for (size_t i = 0; i < std::size(kEndings); ++i)
        if (kEndings[i].result != static_cast<DownloadResult>(i)) return false;
    // TimedOut is taken as the last enumerator. A result added after it needs a new row and a new
    // bound here.
    return std::size(kEndings) == static_cast<size_t>(DownloadResult::TimedOut) + 1;
}
static_assert(RowsInOrder(), "one ending per result, in the enumeration's order");

const Ending& EndingOf(DownloadResult result) {
    return kEndings[static_cast<size_t>(result)];
}

// A file that cannot be opened reads as an empty string, which ReadValidator passes on as "no
// validator".
std::string ReadSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

const char* DownloadResultName(DownloadResult result) {
    return EndingOf(result).name;
}

// Both a null word and an empty one come back as null, so Finished and ServerError look alike
// here.
const char* DownloadResultWord(DownloadResult result) {
    const char* word = EndingOf(result).errorWord;
    return word && *word ? word : nullptr;
}
// Touches neither disk nor network, which leaves the caller time to set the callbacks before
// StreamLargeFile.
DownloadTask::DownloadTask(std::string url, std::string d, std::string name, int32_t fragment)
    : URL(std::move(url)),
      dir(std::move(d)),
      filename(std::move(name)),
      last_receive_time(VornEngine::UtcClock::Now()),
      fragmentSize(fragment) {
    // Built from the members, since the parameters have been moved from. Folder "a" and name
    // "b.zip" give "a/b.zip", "a/b.zip.temp" and "a/b.zip.temp.tag".
    target_ = dir + "/" + filename;
    partial_ = target_ + ".temp";
    tagFile_ = partial_ + ".tag";
}

// Only closes the file: the partial data stays on disk and no callback runs.
DownloadTask::~DownloadTask() {
    ClosePartial();
}

void DownloadTask::StreamLargeFile() {
    if (state_ != State::Created) return;
    state_ = State::Requesting;
    // The name is checked before any folder is created, so a refused one leaves no trace on disk.
    if (!VornEngine::ContainedPath::Resolve(dir, filename)) {
        Log::Warning("DownLoad refused file name: " + filename);
        End(DownloadResult::Refused);
        return;
    }
    if (!VornEngine::HttpClient::CanRequest(URL)) {
        Log::Warning("DownLoad refused address: " + URL);
        End(DownloadResult::Refused);
        return;
    }
    // The name may hold subfolders, hence the target's parent and not dir. An error is not
    // reported here; it shows when the partial file cannot be opened.
    std::error_code ec;
    fs::create_directories(fs::path(target_).parent_path(), ec);

    // Read once, so the limit stays the same for the whole of this task.
    maxBytes_ = Downloader::MaxFileBytes();

    // The request's callbacks hold the task alive while it runs. This needs the task to be owned
    // by a shared_ptr already; otherwise shared_from_this throws.
    auto self = shared_from_this();
    request = HttpRequest::Create(VornEngine::HttpMethod::Get, URL,
                                  [self](HttpRequest& r, HttpResponse* resp) { self->OnFinished(r, resp); });
    if (auto deadline = Downloader::Deadline()) request->timeout = *deadline;
    // Without a partial file there is no tag file of this task's to remove either.
    tagFileMayExist_ = fs::is_regular_file(partial_, ec);
    if (tagFileMayExist_) {
        int64_t length = static_cast<int64_t>(fs::file_size(partial_, ec));
        if (!ec && length > maxBytes_) {
            Log::Warning("DownLoad starts over, the partial file is longer than allowed: " + partial_);
            DropPartial();
        } else if (!ec && length > 0) {
            // With 500 bytes on disk this asks for "bytes=500-", the first missing byte onwards.
            // If-Range makes the server send the whole file instead when the validator no longer
            // matches.
            request->SetHeader("Range", "bytes=" + std::to_string(length) + "-");
            std::string tag = ReadValidator();
            if (!tag.empty()) request->SetHeader("If-Range", tag);
            resumeFrom_ = length;
            downloadProgress = length;
            // The first speed and delta count only this attempt's bytes.
            last_downloadProgress = static_cast<float>(length);
        }
    }
    // A missing, empty or dropped partial file leaves resumeFrom_ at 0 and is therefore written
    // from the beginning.
    open_ = resumeFrom_ == 0 ? Open::Anew : Open::Append;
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

// Runs before any body byte is accepted. The checks go from where the body starts, to how long the
// file is, to whether it fits; only when all pass does the state become Receiving, which OnData
// requires before it writes.
void DownloadTask::OnHeaders(HttpResponse& response) {
    // An error answer leaves the state at Requesting, so OnData collects its body as text and
    // OnFinished reports it.
    if (state_ != State::Requesting || !response.isSuccess()) return;  // an error answer ends later
    const bool partialAnswer = response.statusCode() == 206;
    std::optional<VornEngine::HttpHeaders::ContentRange> range;
    if (auto cr = response.GetFirstHeaderValue("content-range")) {
        range = ReadableRange(*cr);
        if (!range)
            return Refuse(DownloadResult::Failed, "DownLoad answer has an unreadable content-range: " + *cr,
                          true);
    }
    if (partialAnswer && IsMultipart(response))
        return Refuse(DownloadResult::Failed, "DownLoad answer holds several ranges", true);
    // A stated range wins; a 206 without one is taken to start where the request asked; a plain
    // 200 starts at 0. With 500 bytes held, "bytes 500-999/1000" continues the file, a 200 starts
    // it over, and a range from 400 is refused because it would not join up.
    int64_t start = range ? range->first : partialAnswer ? resumeFrom_ : 0;

    // Where this body begins in the file decides whether it continues the partial file.
    if (start == 0 && resumeFrom_ > 0) {
        StartOver();
    } else if (start != resumeFrom_) {
        return Refuse(DownloadResult::Failed,
                      "DownLoad answer starts at " + std::to_string(start) + ", the partial file holds " +
                          std::to_string(resumeFrom_) + " bytes",
                      true);
    }

    int64_t length = -1;  // the file's complete length; -1 while unknown
    bool tooLong = false;
    // The range's total is the whole file, while content-length counts only this body and needs
    // start added: 500 held plus 500 to come makes 1000.
    if (range && range->total >= 0) {
        length = range->total;
    } else if (auto cl = response.GetFirstHeaderValue("content-length")) {
        // start <= maxBytes_ here, so the sum is not made when it would pass the largest file.
        if (auto n = ParseInt64(*cl)) {
            // With a limit of 1000 and a start of 600, a content-length of 500 exceeds the
            // remaining 400 and is too long. Subtracting also keeps a huge header value from
            // overflowing the sum.
            tooLong = *n > maxBytes_ - start;
            if (!tooLong) length = start + *n;
        }
    }
    if (tooLong || length > maxBytes_)
        return Refuse(DownloadResult::Refused,
                      "DownLoad refused, the file is longer than the " + std::to_string(maxBytes_) +
                          " bytes allowed: " + target_,
                      false);
    if (length < 0 && !response.isChunked()) {
        // Without a length or chunks the body cannot be told complete: end now, before anything
        // is written.
        if (request) request->Abort();
        End(DownloadResult::HeadersError);
        return;
    }
    // Only the bytes still to come need room; those before start are already on disk.
    if (length >= 0 && !RoomFor(length - start))
        return Refuse(
            DownloadResult::Failed,
            "DownLoad refused, no room for " + std::to_string(length - start) + " bytes: " + target_, false);
    if (length >= 0) {
        downloadLength = length;
        lengthKnown_ = true;
    }
    state_ = State::Receiving;
    // A continued file keeps the validator of the answer that began it, so this is done only for a
    // body from byte 0.
    if (start == 0) WriteValidator(response);
}

void DownloadTask::OnData(HttpResponse& response, std::string_view fragment) {
    if (state_ == State::Ended) return;
    // Bytes that do not belong to the file are kept for the error message, up to kErrorBodyLimit,
    // and never reach the partial file.
    if (!response.isSuccess() || state_ != State::Receiving) {
        if (errorBody_.size() < kErrorBodyLimit)
            errorBody_.append(fragment.substr(0, kErrorBodyLimit - errorBody_.size()));
        return;
    }
    // Never more than the length given, nor past the largest file when none was given.
    int64_t limit = lengthKnown_ ? downloadLength : maxBytes_;
    // Checked before writing, so no surplus byte gets to disk: at 900 of 1000, a fragment of 200
    // exceeds the remaining 100 and ends the task.
    if (static_cast<int64_t>(fragment.size()) > limit - downloadProgress) {
        if (lengthKnown_)
            return Refuse(
                DownloadResult::Failed,
                "DownLoad body runs past its length of " + std::to_string(downloadLength) + " bytes", true);
        return Refuse(DownloadResult::Refused, "DownLoad body runs past the largest file allowed: " + target_,
                      true);
    }
    // The file is opened at the first fragment, not at the headers, so an answer refused earlier
    // has not truncated what was there.
    if ((!file_ && !OpenPartial()) ||
        std::fwrite(fragment.data(), 1, fragment.size(), file_) != fragment.size()) {
        Log::Warning("DownLoad cannot write " + partial_);
        if (request) request->Abort();
        End(DownloadResult::Failed);
        return;
    }
    downloadProgress += static_cast<int64_t>(fragment.size());
    float received = static_cast<float>(downloadProgress);
    // A chunked body without a known length reports 0 throughout, which also avoids dividing by
    // zero.
    progress = downloadLength > 0 ? received / static_cast<float>(downloadLength) : 0.0f;
    if (process_func) VornEngine::EngineCallback::Run([&] { process_func(progress); });
    int64_t now = VornEngine::UtcClock::Now();
    if (processEx_func) {
        float speed = 0;
        // Needs at least one tick between fragments, so the divisor is never zero; if the clock
        // stands still or goes back, the speed is reported as 0. For example, 204800 bytes in half
        // a second give 409600 bytes per second.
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
    // Updated after the callbacks and even without processEx_func, so the next speed and delta
    // cover exactly one fragment.
    last_receive_time = now;
    last_downloadProgress = received;
}

void DownloadTask::OnFinished(HttpRequest& req, HttpResponse* response) {
    Log::Info(std::string("req.State:") + VornEngine::HttpRequestStateName(req.state()));
    // The task holds the request and the request's callbacks hold the task; letting go here breaks
    // that cycle. It also turns a later Abort into a no-op.
    request = nullptr;
    if (state_ == State::Ended) {
        ClosePartial();  // already reported; this is the abort that followed
        return;
    }
    switch (req.state()) {
        case HttpRequestState::Finished:
            if (response && response->isSuccess()) {
                FinishBody(*response);
            } else if (response) {
                // 416 means the requested range cannot be served. Other error statuses leave the
                // partial file in place for another attempt.
                ClosePartial();
                // The partial file no longer fits the file on the server: the next attempt starts fresh.
                if (response->statusCode() == 416) DropPartial();
                End(DownloadResult::ServerError,
                    "Request finished Successfully, but the server sent an error. Status Code: " +
                        std::to_string(response->statusCode()) + "-" + response->message() +
                        " Message: " + CleanErrorBody(errorBody_));
            } else {
                End(DownloadResult::Failed, "Request Finished with Error! No Exception");
            }
            return;
        case HttpRequestState::Error:
            End(DownloadResult::Failed,
                "Request Finished with Error! " + (req.errorMessage().empty()
                                                       ? std::string("No Exception")
                                                       : req.errorMessage() + "\n" + req.errorDetail()));
            return;
        // As with the timeouts, End closes the partial file but does not delete it, so the bytes
        // received remain for resuming.
        case HttpRequestState::Aborted:
            End(DownloadResult::Aborted);
            return;
        case HttpRequestState::ConnectionTimedOut:
            End(DownloadResult::ConnectionTimedOut);
            return;
        case HttpRequestState::TimedOut:
            End(DownloadResult::TimedOut);
            return;
        default:
            return;
    }
}

// Order matters: the file is closed before it is measured, measured before it is hashed, and
// hashed before it replaces the target. A failure at any of these steps leaves the previous target
// untouched.
void DownloadTask::FinishBody(HttpResponse& response) {
    bool written = true;
    // No fragment arrived, so nothing has opened the file yet. Opening it creates the empty file,
    // or empties an old one when the body was to start anew.
    if (!file_ && (open_ == Open::Anew || !fs::exists(partial_))) written = OpenPartial();  // an empty body
    // fclose can report a write error that no fwrite showed, so its result counts as part of
    // writing.
    if (file_ && std::fclose(file_) != 0) written = false;
    file_ = nullptr;
    std::error_code sizeError;
    int64_t onDisk = written ? static_cast<int64_t>(fs::file_size(partial_, sizeError)) : 0;
    if (sizeError) written = false;
    // A chunked body's length is known now; the file itself must hold what was received.
    int64_t expected = lengthKnown_ ? downloadLength : downloadProgress;
    if (written && onDisk != expected) {
        // The transfer ended cleanly, yet the file on disk is not the length it should be.
        if (onDisk > expected) DropPartial();  // no prefix of the file either
        End(DownloadResult::Failed, "Request Finished with Error! The file ends at " +
                                        std::to_string(onDisk) + " of " + std::to_string(expected) +
                                        " bytes");
        return;
    }
    if (!lengthKnown_) downloadLength = onDisk;

    bool good = written;
    // Stands for a failed close or a failed replacement; only a digest mismatch below changes it.
    DownloadResult failure = DownloadResult::NotPlaced;
    if (good && !Downloader::ignore_down_verify) {
        // An answer without the header is accepted on its length alone.
        if (auto expected = response.GetFirstHeaderValue("content-md5")) {
            std::string actual;
            try {
                actual = ZVFwk::Core::Extension::EncodeMd5File_base64(partial_, false);
            } catch (const std::exception& e) {
                // The digest stays empty after a failure to compute it, so the comparison below
                // fails and the file is not placed.
                Log::Warning(e.what());
            }
            if (*expected != actual) {
                Log::Warning("DownLoad content-md5 mismatch: " + target_);
                DropPartial();  // the last good copy of the target stays
                good = false;
                failure = DownloadResult::VerifyFailed;
            }
        }
    }
    std::error_code ec;
    if (good) {
        // Extended attributes travel with a renamed file, so the validator is removed first;
        // otherwise the finished target would carry it.
        removexattr(partial_.c_str(), kValidatorAttribute);
        ec = VornEngine::AtomicFile::Replace(partial_, target_);  // replaces the target in one step
        if (ec) {
            Log::Warning("DownLoad cannot replace " + target_ + ": " + ec.message());
            good = false;
        } else if (tagFileMayExist_) {
            fs::remove(tagFile_, ec);
        }
    }
    End(good ? DownloadResult::Finished : failure);
}

// Settles the state before anything is called out to, so a callback that aborts the task or looks
// at ended() finds it finished.
void DownloadTask::End(DownloadResult result, std::string detail) {
    if (state_ == State::Ended) return;
    state_ = State::Ended;
    const Ending& ending = EndingOf(result);
    bool warn = ending.warn || !detail.empty();
    status = detail.empty() ? std::string(ending.status) : std::move(detail);
    if (warn) Log::Warning(status);
    // Closed before the registry entry is released and the callbacks run, so none of them meets
    // the file still open for writing.
    ClosePartial();
    if (onEnded_) {
        // Moved to a local first, so the function stays alive while it runs and cannot run a
        // second time.
        auto release = std::move(onEnded_);
        onEnded_ = nullptr;
        release();
    }
    // The reports may drop the caller's last reference to this task.
    auto self = weak_from_this().lock();
    if (ending.errorWord && error_func) {
        // An empty word selects the status text: a server error passes its full detail, while
        // Aborted passes just "Aborted".
        std::string word = *ending.errorWord ? std::string(ending.errorWord) : status;
        VornEngine::EngineCallback::Run([&] { error_func(word); });
    }
    // ServerError, VerifyFailed and NotPlaced reach this after error_func, so finish_func being
    // called does not by itself mean success; its status argument tells.
    if (ending.finishReport) {
        Log::Info("DownLoad Finished");
        if (finish_func) VornEngine::EngineCallback::Run([&] { finish_func(status, dir + "/" + filename); });
    }
    completion_->Complete(result);
}

// Resets only the counters and the open mode. The old bytes stay on disk until OpenPartial
// truncates them at the first write, so a refusal in between can still leave them.
void DownloadTask::StartOver() {
    open_ = Open::Anew;
    downloadProgress = 0;
    last_downloadProgress = 0;
    resumeFrom_ = 0;
}

// The request is aborted as well as the task ended, so no more of the body is fetched. Callers
// pass dropPartial as false when the bytes on disk are not in doubt.
void DownloadTask::Refuse(DownloadResult result, const std::string& why, bool dropPartial) {
    Log::Warning(why);
    if (dropPartial) DropPartial();
    if (request) request->Abort();
    End(result);
}

bool DownloadTask::RoomFor(int64_t bytes) const {
    std::error_code ec;
    fs::space_info room = fs::space(fs::path(partial_).parent_path(), ec);
    // When the free space cannot be read, the download goes ahead and a full disk shows as a
    // failed write. The test for bytes <= 0 comes before the cast, which would turn a negative
    // count into a huge one.
    return ec || bytes <= 0 || static_cast<uintmax_t>(bytes) <= room.available;
}

bool DownloadTask::OpenPartial() {
    // "wb" discards the old content and "ab" adds to it. The mode then becomes Append, so opening
    // the file again in this task cannot erase what it has written.
    file_ = std::fopen(partial_.c_str(), open_ == Open::Anew ? "wb" : "ab");
    open_ = Open::Append;
    // Each fragment goes to the file in one write, not through the stream's small buffer.
    if (file_) std::setvbuf(file_, nullptr, _IONBF, 0);
    // Stored before the first byte of the body, so an interruption at any later point leaves data
    // with its validator. The exchange empties the optional, so it happens once.
    if (file_ && validatorToStore_) StoreValidator(*std::exchange(validatorToStore_, std::nullopt));
    return file_ != nullptr;
}

void DownloadTask::ClosePartial() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

// Closes first, so no later fragment goes into a deleted file through the old handle. Files that
// do not exist are no error here.
void DownloadTask::DropPartial() {
    ClosePartial();
    std::error_code ec;
    fs::remove(partial_, ec);
    fs::remove(tagFile_, ec);
}

// Only chooses the validator; OpenPartial stores it, because no file is open at the headers. A
// weak ETag ("W/...") falls through to Last-Modified, and the empty string tells StoreValidator to
// clear what an earlier answer left.
void DownloadTask::WriteValidator(const HttpResponse& response) {
    auto etag = response.GetFirstHeaderValue("etag");
    if (etag && etag->rfind("W/", 0) != 0) {
        validatorToStore_ = *etag;  // a weak tag cannot guard a range
    } else if (auto modified = response.GetFirstHeaderValue("last-modified")) {
        validatorToStore_ = *modified;
    } else {
        validatorToStore_ = std::string();  // an older validator goes
    }
}

// The validator lives on the partial file as an extended attribute, or beside it in the tag
// file where the file system has none.
void DownloadTask::StoreValidator(const std::string& validator) {
    // Needs file_ open: the attribute is set through its descriptor.
    int fd = fileno(file_);
    std::error_code ec;
    if (validator.empty()) {
        fremovexattr(fd, kValidatorAttribute);
        fs::remove(tagFile_, ec);
        tagFileMayExist_ = false;
        return;
    }
    if (fsetxattr(fd, kValidatorAttribute, validator.data(), validator.size(), 0) == 0) {
        // The attribute now holds the validator, so a tag file left by an earlier attempt would be
        // stale and goes.
        if (tagFileMayExist_) fs::remove(tagFile_, ec);
        tagFileMayExist_ = false;
        return;
    }
    // Set before the write, so FinishBody also removes a tag file after success. If writing it
    // fails, the download continues with a warning.
    tagFileMayExist_ = true;
    try {
        VornEngine::AtomicFile out(tagFile_);
        out.Write(validator);
        out.Commit();
    } catch (const std::exception& e) {
        Log::Warning(e.what());
    }
}

std::string DownloadTask::ReadValidator() const {
    char buf[4096];
    // A missing or empty attribute, or an error, gives n <= 0 and leads to the tag file; if that
    // is missing too, the result is empty and no If-Range is sent.
    ssize_t n = getxattr(partial_.c_str(), kValidatorAttribute, buf, sizeof buf);
    if (n > 0) return std::string(buf, static_cast<size_t>(n));
    return ReadSmallFile(tagFile_);
}

}  // namespace Fwk::Util
