// label: integration
// The download service against a server that lies: ranges that cannot be placed, bodies without
// a length, chunked or endless bodies, lengths past the largest file or the free space, bodies
// that trickle, another writer of the partial file, and downloads whose files overlap.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "host/DownloadTask.h"
#include "host/Downloader.h"
#include "tests/testkit/HostileHttpServer.h"
#include "tests/testkit/HttpTestServer.h"
#include "tests/testkit/TempFolder.h"

namespace Fwk::Util {
namespace {

namespace fs = std::filesystem;
using VornEngine::Engine;
using VornEngine::HttpClient;
using VornTest::HostileHttpServer;
using VornTest::RandomBytes;
using VornTest::ReadFile;
using VornTest::StepUntil;
using VornTest::WriteFile;
using Answer = HostileHttpServer::Answer;

struct Recorder {
    std::vector<std::string> events;  // "error:<status>" and "finish:<status>" in order

    DownloadTask::ErrorFunc error() {
        return [this](std::string s) { events.push_back("error:" + s); };
    }
    DownloadTask::FinishFunc finish() {
        return [this](std::string s, std::string) { events.push_back("finish:" + s); };
    }
};

class DownloadHostileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        VornEngine::Log::SetEcho(false);
        Downloader::ignore_down_verify = false;
        file_ = RandomBytes(2000, 5);
    }
    void TearDown() override {
        HttpClient::AbortAll();
        server_.reset();
        Downloader::SetMaxFileBytes(Downloader::kDefaultMaxFileBytes);
        Downloader::SetDeadline(std::nullopt);
        HttpClient::SetLowSpeed(std::nullopt);
        Engine::Reset();
    }

    // Steps until the task has ended and its request is gone, then a few frames more so that
    // a late second callback would show.
    void RunToEnd(const std::shared_ptr<DownloadTask>& task, double seconds = 5) {
        ASSERT_TRUE(StepUntil([&] { return task->ended() && !task->request; }, seconds));
        Engine::Get().RunFrames(3, 1.0f / 60);
    }

    std::unique_ptr<HostileHttpServer> server_ = std::make_unique<HostileHttpServer>();
    std::string file_;  // the file the server's answers are cut from
};

TEST_F(DownloadHostileTest, AnswersAreWrittenOnlyWhereTheyCanBePlacedAndWithinBounds) {
    using H = HostileHttpServer;
    const std::string head = file_.substr(0, 1000);
    const std::string tail = file_.substr(1000);
    const std::string multipart =
        "--B\r\nContent-Type: application/octet-stream\r\nContent-Range: bytes 1000-1499/2000\r\n\r\n" +
        tail.substr(0, 500) +
        "\r\n--B\r\nContent-Type: application/octet-stream\r\nContent-Range: bytes 1500-1999/2000\r\n\r\n" +
        tail.substr(500) + "\r\n--B--\r\n";
    const std::string other = RandomBytes(1000, 8);
    const std::vector<std::string> ok = {"finish:Streaming finished!"};
    const std::vector<std::string> error = {"error:Error"};
    auto partial206 = [](const std::string& range, const std::string& length) {
        return H::Head("206 Partial Content", {"Content-Range: " + range, "Content-Length: " + length});
    };
    constexpr int64_t kDefault = Downloader::kDefaultMaxFileBytes;
    struct Case {
        const char* name;  // and the fault it would catch
        std::string partial;
        Answer answer;
        std::vector<std::string> events;
        std::optional<std::string> target;        // the target afterwards; nullopt: "OLD" as it was
        std::optional<std::string> partialAfter;  // nullopt: no partial file
        int64_t maxBytes = kDefault;
    };
    const std::vector<Case> cases = {
        {"206 with a garbled content-range was written at an offset it never gave", head,
         Answer{partial206("bytes 1000-abc/2000", "1000"), tail}, error, std::nullopt, std::nullopt},
        {"206 with a content-range total of 0 was taken as no length to check", head,
         Answer{partial206("bytes 1000-1999/0", "1000"), tail}, error, std::nullopt, std::nullopt},
        {"206 whose range ends before it begins", head,
         Answer{partial206("bytes 1000-999/2000", "1000"), tail}, error, std::nullopt, std::nullopt},
        {"200 with a content-range total of 0", "",
         Answer{H::Head("200 OK", {"Content-Range: bytes 0-1999/0", "Content-Length: 2000"}), file_}, error,
         std::nullopt, std::nullopt},
        {"206 multipart/byteranges was written with its part heads into the file", head,
         Answer{H::Head("206 Partial Content", {"Content-Type: multipart/byteranges; boundary=B",
                                                "Content-Length: " + std::to_string(multipart.size())}),
                multipart},
         error, std::nullopt, std::nullopt},
        {"206 without content-range and a plain body continues the partial file", head,
         Answer{H::Head("206 Partial Content", {"Content-Length: 1000"}), tail}, ok, file_, std::nullopt},
        {"chunked 200 without a length was refused", "",
         Answer{H::Head("200 OK", {}), file_, /*chunked=*/true}, ok, file_, std::nullopt},
        {"chunked 206 continues the partial file", head,
         Answer{H::Head("206 Partial Content", {"Content-Range: bytes 1000-1999/2000"}), tail, true}, ok,
         file_, std::nullopt},
        {"chunked body cut before its last chunk is not complete", "",
         Answer{H::Head("200 OK", {}), file_, true, /*lastChunk=*/false}, error, std::nullopt, file_},
        {"endless plain body without a length: refused before anything is written",
         "",
         Answer{H::Head("200 OK", {}), "endless", false, true, /*endless=*/true},
         {"error:OnHeadersError"},
         std::nullopt,
         std::nullopt},
        {"unreadable content-length was taken as no length to check",
         "",
         Answer{H::Head("200 OK", {"Content-Length: 2000x"}), file_},
         {"error:OnHeadersError"},
         std::nullopt,
         std::nullopt},
        {"endless chunked body filled the disk", "",
         Answer{H::Head("200 OK", {}), std::string(4096, 'e'), true, true, /*endless=*/true}, error,
         std::nullopt, std::nullopt, 100'000},
        {"chunked body longer than the largest file", "", Answer{H::Head("200 OK", {}), file_, true}, error,
         std::nullopt, std::nullopt, 1999},
        {"chunked body as long as the largest file", "", Answer{H::Head("200 OK", {}), file_, true}, ok,
         file_, std::nullopt, 2000},
        {"declared length past the largest file: refused at the headers", "",
         Answer{H::Head("200 OK", {"Content-Length: 2000"}), file_}, error, std::nullopt, std::nullopt, 1999},
        {"range total past the largest file: the partial file stays as it was", head,
         Answer{partial206("bytes 1000-1999/2000", "1000"), tail}, error, std::nullopt, head, 1999},
        {"declared length past the folder's free space: refused at the headers", "",
         Answer{H::Head("200 OK", {"Content-Length: 1000000000000000000"}), file_}, error, std::nullopt,
         std::nullopt, std::numeric_limits<int64_t>::max()},
        {"partial file longer than the largest file is not resumed", RandomBytes(1600, 9),
         Answer{H::Head("200 OK", {"Content-Length: 1000"}), other}, ok, other, std::nullopt, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VornTest::TempFolder dst;
        std::string target = dst / "a.bin";
        WriteFile(target, "OLD");
        if (!c.partial.empty()) WriteFile(target + ".temp", c.partial);
        server_ = std::make_unique<HostileHttpServer>();
        server_->Script("/a.bin", c.answer);
        Downloader::SetMaxFileBytes(c.maxBytes);

        Recorder rec;
        auto task = Downloader::AsyncLoadFileEx(server_->Url("a.bin"), dst.str(), "a.bin", nullptr,
                                                rec.error(), rec.finish());
        ASSERT_NE(task, nullptr);
        RunToEnd(task);

        EXPECT_EQ(rec.events, c.events);
        EXPECT_TRUE(ReadFile(target) == c.target.value_or("OLD")) << "target differs";
        if (c.partialAfter) {
            EXPECT_TRUE(ReadFile(target + ".temp") == *c.partialAfter) << "partial file differs";
        } else {
            EXPECT_FALSE(fs::exists(target + ".temp"));
        }
        if (fs::exists(target + ".temp")) {
            EXPECT_LE(static_cast<int64_t>(fs::file_size(target + ".temp")), c.maxBytes);
        }
        if (c.events == ok) {
            EXPECT_EQ(task->getDownloadLength(), static_cast<int64_t>(c.target->size()));
        }
        auto requests = server_->Requests("/a.bin");
        ASSERT_EQ(requests.size(), 1u);
        bool resumes = !c.partial.empty() && static_cast<int64_t>(c.partial.size()) <= c.maxBytes;
        EXPECT_EQ(requests[0].header("range"),
                  resumes ? "bytes=" + std::to_string(c.partial.size()) + "-" : "");
        EXPECT_EQ(Downloader::InFlight(), 0u);
    }
}

TEST_F(DownloadHostileTest, AnotherWriterOfThePartialFileIsCaughtByTheLengthOnDisk) {
    // The bytes received add up to the declared length, yet the file holds more: counting them
    // placed a corrupted file as "Streaming finished!".
    VornTest::TempFolder dst;
    std::string target = dst / "a.bin";
    WriteFile(target, "OLD");
    WriteFile(target + ".temp", file_.substr(0, 1000));
    server_->Script("/a.bin", Answer{HostileHttpServer::Head(
                                         "206 Partial Content",
                                         {"Content-Range: bytes 1000-1999/2000", "Content-Length: 1000"}),
                                     file_.substr(1000)});
    Recorder rec;
    bool wrote = false;
    auto task = Downloader::AsyncLoadFileEx(
        server_->Url("a.bin"), dst.str(), "a.bin",
        [&](float, float, float, float, float) {
            if (wrote) return;
            wrote = true;
            std::FILE* other = std::fopen((target + ".temp").c_str(), "ab");
            std::fputs("intruder", other);
            std::fclose(other);
        },
        rec.error(), rec.finish(), 100);
    ASSERT_NE(task, nullptr);
    RunToEnd(task);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"error:Error"}));
    EXPECT_EQ(ReadFile(target), "OLD");
    EXPECT_FALSE(fs::exists(target + ".temp")) << "a partial file longer than the file was kept";
}

TEST_F(DownloadHostileTest, ATrickleEndsTimedOut) {
    // One byte a second never tripped a low-speed limit of one byte a second, and a download
    // had no bound of its own.
    struct Case {
        const char* name;
        std::optional<HttpClient::LowSpeed> lowSpeed;  // the window shortened, the limit as it stands
        std::optional<double> deadline;
    };
    const Case cases[] = {
        {"the low-speed limit", HttpClient::LowSpeed{.seconds = 2}, std::nullopt},
        {"the download's deadline", std::nullopt, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpClient::SetLowSpeed(c.lowSpeed);
        Downloader::SetDeadline(c.deadline);
        server_ = std::make_unique<HostileHttpServer>();
        server_->Script("/a.bin", Answer{HostileHttpServer::Head("200 OK", {"Content-Length: 100"}),
                                         std::string(100, 't'), false, true, false, /*byteInterval=*/1.0});
        VornTest::TempFolder dst;
        Recorder rec;
        auto started = std::chrono::steady_clock::now();
        auto task = Downloader::AsyncLoadFileEx(server_->Url("a.bin"), dst.str(), "a.bin", nullptr,
                                                rec.error(), rec.finish());
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->request->lowSpeedLimit, 64);
        RunToEnd(task, 10);
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(rec.events, (std::vector<std::string>{"error:TimedOut"}));
        EXPECT_EQ(task->getStatus(), "Processing the request Timed Out!");
        EXPECT_LT(took.count(), 6.0);
        EXPECT_FALSE(fs::exists(dst / "a.bin"));
        if (fs::exists(dst / "a.bin.temp")) {
            EXPECT_LT(fs::file_size(dst / "a.bin.temp"), 100u);
        }
    }
}

TEST_F(DownloadHostileTest, ATargetThatIsTheFileOfAnotherDownloadInFlightIsRefused) {
    // "x" writes "x.temp" and keeps its validator in "x.temp.tag": a download of one of those
    // in the same folder wrote into the other's files.
    struct Case {
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"x", "x.temp"}, {"x.temp", "x"}, {"x", "x.temp.tag"}, {"x.temp.tag", "x"}, {"x", "sub/../x.temp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        VornTest::TempFolder dst;
        server_->Script("/f", Answer{HostileHttpServer::Head("200 OK", {"Content-Length: 2000"}), file_});
        Recorder first, second;
        auto task = Downloader::AsyncLoadFileEx(server_->Url("f"), dst.str(), c.first, nullptr, first.error(),
                                                first.finish());
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(Downloader::AsyncLoadFileEx(server_->Url("f"), dst.str(), c.second, nullptr, second.error(),
                                              second.finish()),
                  nullptr);
        EXPECT_EQ(second.events, (std::vector<std::string>{"error:Error"}));
        RunToEnd(task);
        EXPECT_EQ(first.events, (std::vector<std::string>{"finish:Streaming finished!"}));
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dst.path())) names.push_back(e.path().filename().string());
        EXPECT_EQ(names, (std::vector<std::string>{c.first}));
        EXPECT_TRUE(ReadFile(dst / c.first) == file_);
        EXPECT_EQ(Downloader::InFlight(), 0u);
    }
    // Names that only look alike are not held back.
    VornTest::TempFolder dst;
    Recorder a, b;
    auto x = Downloader::AsyncLoadFileEx(server_->Url("f"), dst.str(), "x", nullptr, a.error(), a.finish());
    auto y =
        Downloader::AsyncLoadFileEx(server_->Url("f"), dst.str(), "x.tmp", nullptr, b.error(), b.finish());
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    RunToEnd(x);
    RunToEnd(y);
    EXPECT_EQ(a.events, (std::vector<std::string>{"finish:Streaming finished!"}));
    EXPECT_EQ(b.events, (std::vector<std::string>{"finish:Streaming finished!"}));
}

}  // namespace
}  // namespace Fwk::Util
