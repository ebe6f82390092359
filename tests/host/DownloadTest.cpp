// label: integration
// The download service against the loopback test server: resume, the server's faults, digest
// checks, errors, abort and resume, the registry ("downing", keys, release), refused names,
// typed downloads, and the progress values.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <list>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/UtcClock.h"
#include "host/DownloadTask.h"
#include "host/Downloader.h"
#include "tests/testkit/HttpTestServer.h"
#include "tests/testkit/TempFolder.h"

namespace Fwk::Util {
namespace {

namespace fs = std::filesystem;
using VornEngine::Engine;
using VornTest::HttpTestServer;
using VornTest::RandomBytes;
using VornTest::ReadFile;
using VornTest::StepUntil;
using VornTest::WriteFile;

struct Progress {
    float fraction, received, total, speed, delta;
};

// What a caller of the service receives.
struct Recorder {
    std::vector<std::string> events;  // "error:<status>" and "finish:<status>" in order
    std::vector<Progress> progress;
    std::string path;
    bool offMainThread = false;

    DownloadTask::ErrorFunc error() {
        return [this](std::string s) {
            Check();
            events.push_back("error:" + s);
        };
    }
    DownloadTask::FinishFunc finish() {
        return [this](std::string s, std::string p) {
            Check();
            events.push_back("finish:" + s);
            path = p;
        };
    }
    DownloadTask::ProcessExFunc processEx() {
        return [this](float f, float r, float t, float s, float d) {
            Check();
            progress.push_back({f, r, t, s, d});
        };
    }
    void Check() {
        if (!VornEngine::MainThread::IsMainThread()) offMainThread = true;
    }
};

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        VornEngine::Log::SetEcho(false);
        Downloader::ignore_down_verify = false;
        Downloader::ResetTypes();
        content_ = RandomBytes(200'000, 11);
        WriteFile(srv_ / "a.bin", content_);
        WriteFile(srv_ / "empty.bin", "");
        server_ = std::make_unique<HttpTestServer>(srv_.str());
    }
    void TearDown() override {
        VornEngine::HttpClient::AbortAll();
        server_->ReleaseStalls();
        server_.reset();
        Downloader::ignore_down_verify = false;
        Downloader::ResetTypes();
        Engine::Reset();
    }

    // Steps until the task has ended and its request is gone, then a few frames more so that
    // a late second callback would show.
    void RunToEnd(const std::shared_ptr<DownloadTask>& task) {
        ASSERT_TRUE(StepUntil([&] { return task->ended() && !task->request; }));
        Engine::Get().RunFrames(3, 1.0f / 60);
        EXPECT_TRUE(task->completion()->isDone()) << "the result did not complete with the ending";
    }

    VornTest::TempFolder srv_;
    std::unique_ptr<HttpTestServer> server_;
    std::string content_;
};

TEST_F(DownloadTest, ResumesAndSurvivesTheServersFaults) {
    const std::string tag = HttpTestServer::ETagOf(srv_ / "a.bin");
    const std::string head = content_.substr(0, 1000);
    const std::string serverError404 =
        "Request finished Successfully, but the server sent an error. Status Code: 404-Not Found Message: "
        "gone away";
    const std::string serverError416 =
        "Request finished Successfully, but the server sent an error. Status Code: 416-Range Not Satisfiable "
        "Message: Range Not Satisfiable";
    enum class Target { File, Old, None };
    enum class Partial { None, Kept, Prefix5000 };
    struct Case {
        const char* name;  // and the fault it would catch
        std::string partial;
        std::string partialTag;
        HttpTestServer::Fault fault;
        bool verifyOff;
        std::vector<std::string> events;
        Target target;
        Partial partialAfter;
        std::string rangeSent;
        std::string ifRangeSent;
        bool noMd5Header = false;
    };
    auto F = [](auto set) {
        HttpTestServer::Fault f;
        set(f);
        return f;
    };
    const std::vector<std::string> ok = {"finish:Streaming finished!"};
    const std::vector<Case> cases = {
        {"fresh download", "", "", {}, false, ok, Target::File, Partial::None, "", ""},
        {"resume sends Range and If-Range",
         head,
         tag,
         {},
         false,
         ok,
         Target::File,
         Partial::None,
         "bytes=1000-",
         tag},
        {"resume without a validator",
         head,
         "",
         {},
         false,
         ok,
         Target::File,
         Partial::None,
         "bytes=1000-",
         ""},
        {"file changed on the server: restart, not splice",
         RandomBytes(1000, 3),
         "\"old-tag\"",
         {},
         false,
         ok,
         Target::File,
         Partial::None,
         "bytes=1000-",
         "\"old-tag\""},
        {"200 to a ranged request: restart, not append", head, tag, F([](auto& f) { f.ignoreRange = true; }),
         false, ok, Target::File, Partial::None, "bytes=1000-", tag},
        {"206 from zero: restart", head, tag, F([](auto& f) { f.rangeFrom = 0; }), false, ok, Target::File,
         Partial::None, "bytes=1000-", tag},
        {"206 from elsewhere cannot be placed",
         head,
         tag,
         F([](auto& f) { f.rangeFrom = 500; }),
         false,
         {"error:Error"},
         Target::None,
         Partial::None,
         "bytes=1000-",
         tag},
        {"206 without content-range: total = partial + content-length", head, tag,
         F([](auto& f) { f.noContentRange = true; }), false, ok, Target::File, Partial::None, "bytes=1000-",
         tag},
        {"416 drops the partial file",
         head,
         tag,
         F([](auto& f) { f.rangeNotSatisfiable = true; }),
         false,
         {"error:" + serverError416, "finish:" + serverError416},
         Target::None,
         Partial::None,
         "bytes=1000-",
         tag},
        {"no length: one OnHeadersError, nothing written",
         "",
         "",
         F([](auto& f) { f.noLength = true; }),
         false,
         {"error:OnHeadersError"},
         Target::None,
         Partial::None,
         "",
         ""},
        {"no length on resume: partial untouched",
         head,
         tag,
         F([](auto& f) { f.noLength = true; }),
         false,
         {"error:OnHeadersError"},
         Target::None,
         Partial::Kept,
         "bytes=1000-",
         tag},
        {"wrong digest: old copy kept",
         "",
         "",
         F([](auto& f) { f.wrongMd5 = true; }),
         false,
         {"error:Error", "finish:Error"},
         Target::Old,
         Partial::None,
         "",
         ""},
        {"wrong digest with verification off", "", "", F([](auto& f) { f.wrongMd5 = true; }), true, ok,
         Target::File, Partial::None, "", ""},
        {"no digest header", "", "", {}, false, ok, Target::File, Partial::None, "", "", true},
        {"no digest header, verification off",
         "",
         "",
         {},
         true,
         ok,
         Target::File,
         Partial::None,
         "",
         "",
         true},
        {"404 with a body: text capped, partial kept",
         head,
         tag,
         F([](auto& f) {
             f.status = 404;
             f.body = "gone\x01\x02 away";
         }),
         false,
         {"error:" + serverError404, "finish:" + serverError404},
         Target::Old,
         Partial::Kept,
         "bytes=1000-",
         tag},
        {"body cut short: partial kept for the next attempt",
         "",
         "",
         F([](auto& f) { f.cutAfter = 5000; }),
         false,
         {"error:Error"},
         Target::Old,
         Partial::Prefix5000,
         "",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VornTest::TempFolder dst;
        std::string dir = dst / "ab";
        std::string target = dir + "/a.bin";
        WriteFile(target, "OLD");
        if (!c.partial.empty()) WriteFile(target + ".temp", c.partial);
        if (!c.partialTag.empty()) WriteFile(target + ".temp.tag", c.partialTag);
        server_->ClearFaults();
        server_->SetFault("/a.bin", c.fault);
        server_->ResetCounts();
        Downloader::ignore_down_verify = c.verifyOff;
        server_->SetContentMd5(!c.noMd5Header);

        Recorder rec;
        auto task = Downloader::AsyncLoadFileEx(server_->Url("a.bin"), dir, "a.bin", rec.processEx(),
                                                rec.error(), rec.finish());
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(Downloader::InFlight(), 1u);
        RunToEnd(task);

        EXPECT_EQ(rec.events, c.events);
        // The result that C++ compares says what the status word says.
        EXPECT_EQ(task->completion()->result() == Fwk::Util::DownloadResult::Finished, c.events == ok);
        EXPECT_FALSE(rec.offMainThread);
        EXPECT_EQ(Downloader::InFlight(), 0u) << "the registry kept the task";
        switch (c.target) {
            case Target::File:
                EXPECT_TRUE(ReadFile(target) == content_) << "target differs";
                break;
            case Target::Old:
                EXPECT_EQ(ReadFile(target), "OLD");
                break;
            case Target::None:
                EXPECT_EQ(ReadFile(target), "OLD");
                break;
        }
        switch (c.partialAfter) {
            case Partial::None:
                EXPECT_FALSE(fs::exists(target + ".temp"));
                break;
            case Partial::Kept:
                EXPECT_TRUE(ReadFile(target + ".temp") == c.partial);
                break;
            case Partial::Prefix5000:
                EXPECT_TRUE(ReadFile(target + ".temp") == content_.substr(0, 5000));
                break;
        }
        if (c.partialAfter == Partial::None) {
            EXPECT_FALSE(fs::exists(target + ".temp.tag"));
        }
        auto requests = server_->Requests("/a.bin");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].header("range"), c.rangeSent);
        EXPECT_EQ(requests[0].header("if-range"), c.ifRangeSent);
        if (c.events == ok) {
            ASSERT_FALSE(rec.progress.empty());
            EXPECT_EQ(rec.progress.back().total, 200'000.0f);
            EXPECT_EQ(rec.progress.back().fraction, 1.0f);
            EXPECT_EQ(rec.path, dir + "/a.bin");
        }
    }
}

TEST_F(DownloadTest, AnswersWhoseLengthsDoNotAddUpAreNotReportedAsFinished) {
    // A body that ends where curl sees nothing wrong but short of the length its headers give was
    // moved into place as "Streaming finished!"; a content-length beyond 64 bits once added to
    // the partial file overflowed.
    const std::string head = content_.substr(0, 1000);
    const std::string body(500, 'b');
    enum class Partial { None, Grown };
    struct Case {
        const char* name;
        std::string partial;
        std::string answer;
        Partial partialAfter;  // Grown: the partial file followed by what arrived
        std::string arrived;
    };
    const std::vector<Case> cases = {
        {"a 206 that ends short of the length it gives", head,
         "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 1000-1499/2000\r\nContent-Length: "
         "500\r\n\r\n" +
             body,
         Partial::Grown, body},
        {"a 200 whose content-range leaves out the end", "",
         "HTTP/1.1 200 OK\r\nContent-Range: bytes 0-499/1000\r\nContent-Length: 500\r\n\r\n" + body,
         Partial::Grown, body},
        {"more bytes than the complete length", "",
         "HTTP/1.1 200 OK\r\nContent-Range: bytes 0-499/100\r\nContent-Length: 500\r\n\r\n" + body,
         Partial::None, ""},
        {"a content-length that overflows past the partial file", head,
         "HTTP/1.1 206 Partial Content\r\nContent-Length: 9223372036854775000\r\n\r\n" + body, Partial::Grown,
         ""},  // longer than the largest file: refused at the headers, nothing written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VornTest::CannedHttpServer canned(c.answer);
        VornTest::TempFolder dst;
        std::string target = dst / "a.bin";
        WriteFile(target, "OLD");
        if (!c.partial.empty()) WriteFile(target + ".temp", c.partial);
        Recorder rec;
        auto task = Downloader::AsyncLoadFileEx(canned.Url("a.bin"), dst.str(), "a.bin", rec.processEx(),
                                                rec.error(), rec.finish());
        ASSERT_NE(task, nullptr);
        RunToEnd(task);
        EXPECT_EQ(rec.events, (std::vector<std::string>{"error:Error"}));
        EXPECT_TRUE(ReadFile(target) == "OLD") << "an incomplete body replaced the target";
        if (c.partialAfter == Partial::Grown)
            EXPECT_TRUE(ReadFile(target + ".temp") == c.partial + c.arrived);
        else
            EXPECT_FALSE(fs::exists(target + ".temp"));
        for (const Progress& p : rec.progress) EXPECT_GE(p.total, 0.0f) << "a length went negative";
        EXPECT_EQ(Downloader::InFlight(), 0u);
    }
}

TEST_F(DownloadTest, FailedRequestsEndWithTheirStatusWordAndKeepThePartialFile) {
    // A stalled body or an unanswered connect must end, outside the launcher's watchdog too.
    HttpTestServer::Fault stall;
    stall.stallAfter = 0;
    server_->SetFault("/a.bin", stall);
    VornTest::UnansweredListener unanswered;
    const std::string stalledUrl = server_->Url("a.bin");
    const std::string unansweredUrl = "http://127.0.0.1:" + std::to_string(unanswered.port()) + "/a.bin";
    const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(VornTest::ClosedPort()) + "/a.bin";
    const std::string head = content_.substr(0, 1000);
    struct Case {
        const char* name;
        const std::string& url;
        const char* event;
        const char* status;  // the start of the task's status
        Fwk::Util::DownloadResult result;
    };
    using R = Fwk::Util::DownloadResult;
    const Case cases[] = {
        {"stalled body", stalledUrl, "error:TimedOut", "Processing the request Timed Out!", R::TimedOut},
        {"unanswered connect", unansweredUrl, "error:ConnectionTimedOut", "Connection Timed Out!",
         R::ConnectionTimedOut},
        {"connection refused", refusedUrl, "error:Error", "Request Finished with Error! ", R::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VornTest::TempFolder dst;
        WriteFile(dst / "a.bin.temp", head);
        Recorder rec;
        auto task =
            Downloader::AsyncLoadFileEx(c.url, dst.str(), "a.bin", nullptr, rec.error(), rec.finish());
        ASSERT_NE(task, nullptr);
        task->request->connectTimeout = 0.3;  // read when the request goes out, at the next frame
        task->request->lowSpeedTime = 1;
        RunToEnd(task);
        EXPECT_EQ(rec.events, (std::vector<std::string>{c.event}));
        EXPECT_EQ(task->getStatus().rfind(c.status, 0), 0u) << task->getStatus();
        EXPECT_EQ(task->completion()->result(), c.result);
        EXPECT_TRUE(ReadFile(dst / "a.bin.temp") == head) << "the partial file changed";
        EXPECT_FALSE(fs::exists(dst / "a.bin"));
        EXPECT_EQ(Downloader::InFlight(), 0u);
    }
}

TEST_F(DownloadTest, ServerErrorTextIsCappedAndClean) {
    HttpTestServer::Fault f;
    f.status = 500;
    f.body = std::string(3000, 'x') + "\r\n\t" + std::string(3000, 'y');
    server_->SetFault("/a.bin", f);
    VornTest::TempFolder dst;
    Recorder rec;
    auto task = Downloader::AsyncLoadFileEx(server_->Url("a.bin"), dst.str(), "a.bin", nullptr, rec.error(),
                                            rec.finish());
    RunToEnd(task);
    ASSERT_EQ(rec.events.size(), 2u);
    std::string prefix =
        "error:Request finished Successfully, but the server sent an error. Status Code: "
        "500-Internal Server Error Message: ";
    ASSERT_EQ(rec.events[0].rfind(prefix, 0), 0u) << rec.events[0];
    std::string body = rec.events[0].substr(prefix.size());
    EXPECT_EQ(body, std::string(3000, 'x') + std::string(4096 - 3003, 'y'));
}

TEST_F(DownloadTest, EmptyBodyGivesAnEmptyFile) {
    VornTest::TempFolder dst;
    Recorder rec;
    auto task = Downloader::AsyncLoadFileEx(server_->Url("empty.bin"), dst.str(), "empty.bin",
                                            rec.processEx(), rec.error(), rec.finish());
    RunToEnd(task);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"finish:Streaming finished!"}));
    EXPECT_TRUE(fs::exists(dst / "empty.bin"));
    EXPECT_EQ(fs::file_size(dst / "empty.bin"), 0u);
}

TEST_F(DownloadTest, ATargetThatCannotBeReplacedIsAnErrorAndReleasesTheTarget) {
    VornTest::TempFolder dst;
    fs::create_directories(dst / "a.bin/inside");  // a folder stands where the file should go
    Recorder rec;
    auto task = Downloader::AsyncLoadFileEx(server_->Url("a.bin"), dst.str(), "a.bin", nullptr, rec.error(),
                                            rec.finish());
    RunToEnd(task);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"error:Error", "finish:Error"}));
    EXPECT_EQ(task->getStatus(), "Error");
    EXPECT_TRUE(fs::is_directory(dst / "a.bin/inside"));
    EXPECT_EQ(Downloader::InFlight(), 0u);
}

TEST_F(DownloadTest, AbortKeepsThePartialFileAndTheNextAttemptResumesIt) {
    struct Case {
        const char* name;
        bool lastModified;      // the server's validator is Last-Modified instead of an ETag
        bool changedInBetween;  // the file on the server changes between the two attempts
    };
    for (Case c : {Case{"ETag", false, false}, Case{"Last-Modified", true, false},
                   Case{"file changed after the abort", false, true}}) {
        SCOPED_TRACE(c.name);
        WriteFile(srv_ / "a.bin", content_);
        VornEngine::VirtualUtcClock clock;
        HttpTestServer::Fault fault;
        fault.lastModifiedOnly = c.lastModified;
        fault.stallAfter = 50'000;
        server_->SetFault("/a.bin", fault);
        VornTest::TempFolder dst;
        Recorder first;
        auto task = Downloader::AsyncLoadFileEx(server_->Url("a.bin"), dst.str(), "a.bin", first.processEx(),
                                                first.error(), first.finish(), 10'000);
        EXPECT_TRUE(first.progress.empty()) << "progress inside the starting call";
        ASSERT_TRUE(
            StepUntil([&] { return !first.progress.empty() && first.progress.back().received >= 50'000; }));
        ASSERT_TRUE(task->request && task->request->response());
        auto validator =
            task->request->response()->GetFirstHeaderValue(c.lastModified ? "last-modified" : "etag");
        ASSERT_TRUE(validator);
        task->Abort();
        RunToEnd(task);
        task->Abort();  // ended: nothing
        EXPECT_EQ(first.events, (std::vector<std::string>{"error:Aborted"}));
        EXPECT_EQ(task->getStatus(), "Request Aborted!");
        EXPECT_EQ(fs::file_size(dst / "a.bin.temp"), 50'000u);
        EXPECT_EQ(Downloader::InFlight(), 0u);

        fault.stallAfter = -1;
        server_->SetFault("/a.bin", fault);
        server_->ReleaseStalls();
        std::string expected = content_;
        if (c.changedInBetween) {
            expected = RandomBytes(content_.size(), 99);
            WriteFile(srv_ / "a.bin", expected);
        }
        Recorder second;
        auto again = Downloader::AsyncLoadFileEx(
            server_->Url("a.bin"), dst.str(), "a.bin",
            [&](float f, float r, float t, float s, float d) {
                second.progress.push_back({f, r, t, s, d});
                clock.Advance(0.5);  // every fragment takes half a second
            },
            second.error(), second.finish(), 10'000);
        clock.Advance(1.0);  // the first fragment comes a second after the task was made
        RunToEnd(again);
        EXPECT_EQ(second.events, (std::vector<std::string>{"finish:Streaming finished!"}));
        EXPECT_TRUE(ReadFile(dst / "a.bin") == expected) << "spliced or damaged";
        auto resume = server_->Requests("/a.bin").back();
        EXPECT_EQ(resume.header("range"), "bytes=50000-");
        EXPECT_EQ(resume.header("if-range"), *validator);
        ASSERT_GE(second.progress.size(), 2u);
        const Progress& p0 = second.progress[0];
        float resumed = c.changedInBetween ? 0.0f : 50'000.0f;
        EXPECT_EQ(p0.received, resumed + p0.delta);
        EXPECT_LE(p0.delta, 10'000.0f) << "the first delta counted the resumed bytes";
        EXPECT_FLOAT_EQ(p0.speed, p0.delta / 1.0f);
        const Progress& p1 = second.progress[1];
        EXPECT_FLOAT_EQ(p1.speed, p1.delta / 0.5f);
        EXPECT_FLOAT_EQ(second.progress.back().fraction, 1.0f);
        EXPECT_FALSE(fs::exists(dst / "a.bin.temp.tag"));
        server_->ClearFaults();
    }
}

TEST_F(DownloadTest, OneDownloadPerTarget) {
    HttpTestServer::Fault stall;
    stall.stallAfter = 1000;
    server_->SetFault("/a.bin", stall);
    VornTest::TempFolder dst;
    std::string dir = dst / "ab";
    Recorder first;
    auto task = Downloader::AsyncLoadFileEx(server_->Url("a.bin"), dir + "/", "a.bin", nullptr, first.error(),
                                            first.finish());
    ASSERT_NE(task, nullptr);
    struct Case {
        std::string dir, name;
        bool downing;
    };
    std::vector<Case> cases = {
        {dir, "/a.bin", false},  // refused as absolute, not "downing"
        {dir, "a.bin", true},          {dir + "/./", "a.bin", true}, {dst / "ab/../ab", "a.bin", true},
        {dst.str(), "ab/a.bin", true}, {dir, "b.bin", false},        {dir + "/sub", "a.bin", false},
    };
    std::list<Recorder> others;  // their aborted downloads report after the loop
    for (auto& c : cases) {
        SCOPED_TRACE(c.dir + " + " + c.name);
        Recorder& other = others.emplace_back();
        auto t = Downloader::AsyncLoadFileEx(server_->Url("a.bin"), c.dir, c.name, nullptr, other.error(),
                                             other.finish());
        if (c.downing) {
            EXPECT_EQ(t, nullptr);
            EXPECT_EQ(other.events, (std::vector<std::string>{"error:downing"}));
        } else if (t) {
            t->Abort();
        }
    }
    server_->ClearFaults();
    server_->ReleaseStalls();
    RunToEnd(task);
    EXPECT_EQ(first.events, (std::vector<std::string>{"finish:Streaming finished!"}));
    EXPECT_EQ(first.path, dir + "//a.bin");
    StepUntil([] { return Downloader::InFlight() == 0; });
    EXPECT_EQ(Downloader::InFlight(), 0u);
}

TEST_F(DownloadTest, RetryFromTheErrorCallbackKeepsItsRegistryEntry) {
    // The old task's finish callback comes after the retry started: it must not release the retry.
    HttpTestServer::Fault f;
    f.status = 503;
    server_->SetFault("/a.bin", f);
    VornTest::TempFolder dst;
    std::shared_ptr<DownloadTask> retry;
    Recorder second;
    std::vector<std::string> firstEvents;
    size_t inFlightAtFinish = 99;
    auto task = Downloader::AsyncLoadFileEx(
        server_->Url("a.bin"), dst.str(), "a.bin", nullptr,
        [&](std::string) {
            firstEvents.push_back("error");
            HttpTestServer::Fault stall;
            stall.stallAfter = 1000;
            server_->SetFault("/a.bin", stall);
            retry = Downloader::AsyncLoadFileEx(server_->Url("a.bin"), dst.str(), "a.bin", nullptr,
                                                second.error(), second.finish());
        },
        [&](std::string, std::string) {
            firstEvents.push_back("finish");
            inFlightAtFinish = Downloader::InFlight();
        });
    RunToEnd(task);
    ASSERT_NE(retry, nullptr) << "the retry was refused";
    EXPECT_EQ(firstEvents, (std::vector<std::string>{"error", "finish"}));
    EXPECT_EQ(inFlightAtFinish, 1u);
    Recorder third;
    EXPECT_EQ(Downloader::AsyncLoadFileEx(server_->Url("a.bin"), dst.str(), "a.bin", nullptr, third.error(),
                                          third.finish()),
              nullptr);
    EXPECT_EQ(third.events, (std::vector<std::string>{"error:downing"}));
    // Release the retry only once its answer is held: a release that comes first is lost.
    ASSERT_TRUE(StepUntil([&] { return server_->StalledCount() == 1; }));
    server_->ClearFaults();
    server_->ReleaseStalls();
    RunToEnd(retry);
    EXPECT_EQ(second.events, (std::vector<std::string>{"finish:Streaming finished!"}));
    EXPECT_EQ(Downloader::InFlight(), 0u);
}

TEST_F(DownloadTest, NamesThatLeaveTheFolderAreRefusedBeforeAnythingIsWritten) {
    VornTest::TempFolder dst;
    std::string dir = dst / "ab";
    for (std::string name :
         {"../x.bin", "/etc/x.bin", "sub/../../x.bin", "", ".", "sub/..", "..\\x.bin", "C:x"}) {
        SCOPED_TRACE(name);
        Recorder rec;
        auto task =
            Downloader::AsyncLoadFileEx(server_->Url("a.bin"), dir, name, nullptr, rec.error(), rec.finish());
        EXPECT_EQ(task, nullptr);
        EXPECT_EQ(rec.events, (std::vector<std::string>{"error:Error"}));
        EXPECT_EQ(Downloader::InFlight(), 0u);
    }
    EXPECT_TRUE(fs::is_empty(dst.path()));
    EXPECT_EQ(server_->RequestCount("/a.bin"), 0);

    Recorder rec;
    auto task = Downloader::AsyncLoadFileEx(server_->Url("a.bin"), dir, "sub/deep/a.bin", nullptr,
                                            rec.error(), rec.finish());
    ASSERT_NE(task, nullptr);
    RunToEnd(task);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"finish:Streaming finished!"}));
    EXPECT_TRUE(ReadFile(dir + "/sub/deep/a.bin") == content_);
}

TEST_F(DownloadTest, TypedDownloads) {
    WriteFile(srv_ / "res/a b%.bin", "typed");
    VornTest::TempFolder dst;
    std::vector<std::string> errors;
    Downloader::AsyncLoadFileByType(
        "ab", "x", nullptr, [&](std::string s) { errors.push_back(s); }, nullptr);
    EXPECT_EQ(errors, (std::vector<std::string>{"unknown typeab"}));
    EXPECT_EQ(Downloader::GetFullPath("x", "ab", true), std::nullopt);

    Downloader::RegisterType("ab", dst / "remote", dst / "local", "res");
    Downloader::BaseUrl = server_->Url("");
    EXPECT_EQ(Downloader::GetFullPath("x", "ab", true), dst / "local" + "/x");
    EXPECT_EQ(Downloader::GetFullPath("x", "ab", false), dst / "remote" + "/x");
    EXPECT_EQ(Downloader::GetUrl("x", "ab"), "");

    std::vector<float> fractions;
    std::string finished;
    Downloader::AsyncLoadFileByType(
        "ab", "a b%.bin", [&](float f) { fractions.push_back(f); },
        [&](std::string s) { errors.push_back(s); }, [&](std::string s, std::string) { finished = s; });
    ASSERT_TRUE(StepUntil([&] { return !finished.empty(); }));
    EXPECT_EQ(finished, "Streaming finished!");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(ReadFile(dst / "remote/a b%.bin"), "typed");
    EXPECT_EQ(fractions.back(), 1.0f);
    EXPECT_EQ(server_->RequestCount("/res/a b%.bin"), 1);
}

}  // namespace
}  // namespace Fwk::Util
