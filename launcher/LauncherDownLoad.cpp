#include "launcher/LauncherDownLoad.h"

#include <cmath>
#include <limits>

#include "engine/EngineCallback.h"
#include "engine/Log.h"
#include "engine/UtcClock.h"
#include "host/DownloadTask.h"
#include "host/Downloader.h"
#include "launcher/Language_config.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherText.h"
#include "launcher/LauncherTool.h"
#include "launcher/LauncherUI.h"

using namespace VornEngine;
using Fwk::Util::DownloadResult;
using Fwk::Util::DownloadTask;

// One logical download: what its retries repeat.
struct LauncherDownLoad::Job {
    std::string url, name, dir;
    Progress cb_pro;
    bool refusalIsFinal = true;  // a refused name or address ends the download (else it is retried)
};

namespace {

constexpr int64_t kSpeedLineTicks = UtcClock::kTicksPerSecond;  // at most one new line a second
constexpr int64_t kStallTicks = 10 * UtcClock::kTicksPerSecond;
const char* const kWho = "LauncherDownLoad";

LauncherUI* View() {
    LauncherUI* ui = Launcher::CurrentView();
    if (!ui) Log::Error("LauncherDownLoad: no launcher view");
    return ui;
}

// Truncation toward zero, held within the type's range (no undefined float-to-integer).
template <class I>
I Truncate(float v) {
    if (std::isnan(v)) return 0;
    constexpr auto lo = static_cast<float>(std::numeric_limits<I>::min());
    constexpr auto hi = static_cast<float>(std::numeric_limits<I>::max());
    if (v <= lo) return std::numeric_limits<I>::min();
    if (v >= hi) return std::numeric_limits<I>::max();
    return static_cast<I>(v);
}

// The endings after which the service reported a finish too: the file is not in place.
bool FinishReported(DownloadResult r) {
    return r == DownloadResult::ServerError || r == DownloadResult::VerifyFailed ||
           r == DownloadResult::NotPlaced;
}

}  // namespace

AsyncResultPtr<RetryResult> LauncherDownLoad::Download(std::string url, std::string name, std::string dir,
                                                       Progress cb_pro) {
    auto job = std::make_shared<Job>(Job{std::move(url), std::move(name), std::move(dir), std::move(cb_pro)});
    return Run(std::move(job));
}

void LauncherDownLoad::download(std::function<void()> cb, std::string url, std::string name, std::string dir,
                                Progress cb_pro) {
    auto job = std::make_shared<Job>(Job{std::move(url), std::move(name), std::move(dir), std::move(cb_pro)});
    job->refusalIsFinal = false;
    Run(std::move(job))->OnResult([cb = std::move(cb)](RetryResult r) {
        if (r == RetryResult::Done && cb) cb();
    });
}

// The retry routine shows the dialogs; an attempt that succeeds ends the download at once, from
// the download's own completion, not when the routine next resumes: so a chain of downloads
// goes on inside the network poll instead of a frame per link.
AsyncResultPtr<RetryResult> LauncherDownLoad::Run(std::shared_ptr<Job> job) {
    auto result = AsyncResult<RetryResult>::Create();
    auto attempt = [job, result] {
        auto a = Attempt(job);
        a->OnResult([result](const StepResult& r) {
            if (r.kind == StepResult::Kind::Done) result->Complete(RetryResult::Done);
        });
        return a;
    };
    LauncherRetry::Run({kWho, std::move(attempt)})->OnResult([result](RetryResult r) {
        result->Complete(r);
    });
    return result;
}

AsyncResultPtr<StepResult> LauncherDownLoad::Attempt(const std::shared_ptr<Job>& job) {
    Log::Info("[下载中] " + job->url);
    Log::Info("[地址] " + job->dir);
    auto started = Fwk::Util::Downloader::LoadFileAsync(
        job->url, job->dir, job->name,
        [job](float fraction, float received, float total, float speed, float delta) {
            OnProgress(*job, fraction, received, total, speed, delta);
        });
    if (started.task && !started.task->ended()) downLoader = started.task;
    return Then(started.result, [job, task = started.task](DownloadResult r) {
        if (task && downLoader == task) downLoader = nullptr;
        std::string path = job->dir + "/" + job->name;
        if (r == DownloadResult::Finished) {
            Log::Info("download success:" + path);
            return StepResult::Done();
        }
        const char* word = Fwk::Util::DownloadResultWord(r);
        Log::Warning(task ? task->getStatus() : word ? word : Fwk::Util::DownloadResultName(r));
        if (r == DownloadResult::Refused && job->refusalIsFinal) {
            Log::Warning("download refused, not retried: " + path);
            return StepResult::Unmendable();
        }
        if (FinishReported(r)) {
            Log::Info("download fail:" + path);
            if (LauncherUI* ui = View()) ui->setProgressEX(0, std::nullopt);
        }
        return StepResult::Failed(Language_config::titleTextNetworkError,
                                  Language_config::down_err + "\n" + job->name + "\n 是否重试");
    });
}

void LauncherDownLoad::OnProgress(const Job& job, float fraction, float received, float total, float speed,
                                  float delta) {
    if (job.cb_pro) {
        job.cb_pro(fraction, received, total, speed, delta);
        return;
    }
    int64_t now = UtcClock::Now();
    if (now - last_info_time > kSpeedLineTicks) {
        last_info_time = now;
        speedinfo = SpeedLine(total, received, speed);
    }
    // Until the length is known there is no fraction to show.
    float shown = total > 0 && std::isfinite(fraction) ? fraction : 0;
    if (LauncherUI* ui = View()) {
        ui->setProgressEX(shown, speedinfo);
        ui->setProgress(1.0f, shown, 3);
    }
}

std::string LauncherDownLoad::SpeedLine(float total, float received, float speed) {
    float remaining = (total - received) / speed;
    int32_t minutes = 0, seconds = 0;
    if (speed > 0 && std::isfinite(remaining) && remaining >= 0) {
        minutes = Truncate<int32_t>(remaining / 60);
        seconds = Truncate<int32_t>(std::fmod(remaining, 60.0f));
    }
    return LauncherText::Format(Language_config::speedinfo,
                                {LauncherTool::number_format(Truncate<int64_t>(total)),
                                 LauncherTool::number_format(Truncate<int64_t>(speed)) + "/s",
                                 std::to_string(minutes), std::to_string(seconds)});
}

AsyncResultPtr<LauncherDownLoad::Fetched> LauncherDownLoad::RequestHttp(std::string uriPath) {
    auto answer = std::make_shared<HttpResult>();
    auto attempt = [uriPath = std::move(uriPath), answer] {
        auto request = HttpRequest::Create(HttpMethod::Get, uriPath);
        request->disableCache = true;
        request->connectTimeout = connectTimeout;
        request->timeout = requestTimeout;
        return Then(request->SendAsync(), [answer](const HttpResult& r) {
            if (r.succeeded()) {
                *answer = r;
                return StepResult::Done();
            }
            HttpRequestState state = r.state();
            bool timedOut =
                state == HttpRequestState::ConnectionTimedOut || state == HttpRequestState::TimedOut;
            bool noAnswer = !r.response() || timedOut;
            return StepResult::Failed(
                noAnswer ? Language_config::titleTextNetworkError : Language_config::titleTextHttpError,
                noAnswer ? Language_config::contentTextNetworkError : Language_config::contentTextHttpError);
        });
    };
    return Then(LauncherRetry::Run({kWho, std::move(attempt)}), [answer](RetryResult r) {
        return Fetched{r, r == RetryResult::Done ? *answer : HttpResult{}};
    });
}

void LauncherDownLoad::requestHttp(std::string uriPath, Response cb) {
    RequestHttp(std::move(uriPath))->OnResult([cb = std::move(cb)](const Fetched& f) {
        if (f.result == RetryResult::Done && cb) cb(*f.http.request, *f.http.response());
    });
}

void LauncherDownLoad::AddDownLoadItem(const dowmParam& p) {
    down_ex_list.push_back(p);
}

int64_t LauncherDownLoad::GetDownLoadSize() {
    int64_t sum = 0;
    for (const dowmParam& p : down_ex_list)
        if (__builtin_add_overflow(sum, p.size, &sum))
            sum = p.size > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

AsyncResultPtr<RetryResult> LauncherDownLoad::RunQueue(int from) {
    return Queue(from, true);
}

void LauncherDownLoad::execute_down_ex_list(int down_index, std::function<void()> finish_cb) {
    Queue(down_index, false)->OnResult([finish_cb = std::move(finish_cb)](RetryResult r) {
        if (r == RetryResult::Done && finish_cb) finish_cb();
    });
}

AsyncResultPtr<RetryResult> LauncherDownLoad::Queue(int from, bool refusalIsFinal) {
    auto result = AsyncResult<RetryResult>::Create();
    Launcher* l = Launcher::Current();
    if (!l || !l->activeAndEnabled()) {
        View();  // logs that there is none
        result->Complete(RetryResult::NoView);
        return result;
    }
    l->StartRoutine(Walk(from < 0 ? 0 : static_cast<size_t>(from), refusalIsFinal, result));
    return result;
}

Routine LauncherDownLoad::Walk(size_t index, bool refusalIsFinal, AsyncResultPtr<RetryResult> result) {
    RetryStopGuard guard{result};
    for (;;) {
        if (LauncherUI* ui = View()) ui->setTip(Language_config::tipTextUpdateAb);
        if (index >= down_ex_list.size()) {
            if (LauncherUI* ui = View()) ui->setProgressEX(1, std::string());
            result->Complete(RetryResult::Done);
            co_return;
        }
        dowmParam p = down_ex_list[index];
        Log::Info("需要下载的ab：" + p.url);
        auto job = std::make_shared<Job>(Job{p.url, p.name, p.dir, nullptr, refusalIsFinal});
        RetryResult r = co_await Run(std::move(job));
        if (r != RetryResult::Done) {
            result->Complete(r);
            co_return;
        }
        ++index;
        if (LauncherUI* ui = View())
            ui->setProgressCount(static_cast<float>(down_ex_list.size()), static_cast<int>(index), 1);
        // An item's callback that throws is logged; the queue goes on, or it would end nowhere.
        if (p.cb_finish) EngineCallback::Run(p.cb_finish);
    }
}

void LauncherDownLoad::Update() {
    if (!downLoader) return;
    if (UtcClock::Now() - downLoader->last_receive_time > kStallTicks) {
        std::shared_ptr<DownloadTask> stalled = std::move(downLoader);
        downLoader = nullptr;
        stalled->Abort();  // ends the attempt "Aborted", which offers the retry
    }
}
