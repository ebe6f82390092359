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

// One call of `download`: what its retries repeat.
struct LauncherDownLoad::Job {
    std::function<void()> cb;
    std::string url, name, dir;
    Progress cb_pro;
    bool done = false;  // cb has run
};

// One request of the service for a job. Its first failure report offers the retry; anything
// the service reports for it afterwards is only logged.
struct LauncherDownLoad::Attempt {
    std::shared_ptr<Job> job;
    std::weak_ptr<Fwk::Util::DownloadTask> task;
    bool over = false;
};

namespace {

constexpr int64_t kSpeedLineTicks = UtcClock::kTicksPerSecond;  // at most one new line a second
constexpr int64_t kStallTicks = 10 * UtcClock::kTicksPerSecond;
const char* const kFinished = "Streaming finished!";

LauncherUI* View() {
    Launcher* l = LauncherDownLoad::launcher.get();
    LauncherUI* ui = l ? l->launcherUI.get() : nullptr;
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

bool Watched(const std::shared_ptr<Fwk::Util::DownloadTask>& watched,
             const std::weak_ptr<Fwk::Util::DownloadTask>& task) {
    return watched && !task.owner_before(watched) && !watched.owner_before(task);
}

}  // namespace

void LauncherDownLoad::download(std::function<void()> cb, std::string url, std::string name, std::string dir,
                                Progress cb_pro) {
    auto job = std::make_shared<Job>();
    job->cb = std::move(cb);
    job->url = std::move(url);
    job->name = std::move(name);
    job->dir = std::move(dir);
    job->cb_pro = std::move(cb_pro);
    Begin(job);
}

void LauncherDownLoad::Begin(const std::shared_ptr<Job>& job) {
    Log::Info("[下载中] " + job->url);
    Log::Info("[地址] " + job->dir);
    auto attempt = std::make_shared<Attempt>();
    attempt->job = job;
    auto task = Fwk::Util::Downloader::AsyncLoadFileEx(
        job->url, job->dir, job->name,
        [attempt](float fraction, float received, float total, float speed, float delta) {
            OnProgress(*attempt, fraction, received, total, speed, delta);
        },
        [attempt](std::string status) { OnError(attempt, status); },
        [attempt](std::string status, std::string path) { OnFinish(attempt, status, path); });
    // A refusal ("downing", a name that leaves its folder) has already been reported.
    if (task && !attempt->over) {
        attempt->task = task;
        downLoader = task;
    }
}

void LauncherDownLoad::OnProgress(const Attempt& attempt, float fraction, float received, float total,
                                  float speed, float delta) {
    if (attempt.over) return;
    if (attempt.job->cb_pro) {
        attempt.job->cb_pro(fraction, received, total, speed, delta);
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

void LauncherDownLoad::OnError(const std::shared_ptr<Attempt>& attempt, const std::string& status) {
    if (Watched(downLoader, attempt->task)) downLoader = nullptr;
    if (attempt->over) {
        Log::Info("download: " + status + " (already offered for retry): " + attempt->job->name);
        return;
    }
    attempt->over = true;
    Log::Warning(status);
    // The transfer would go on beside the retry, into the same partial file.
    if (status == "OnHeadersError")
        if (auto task = attempt->task.lock()) task->Abort();
    OfferRetry(attempt->job);
}

void LauncherDownLoad::OnFinish(const std::shared_ptr<Attempt>& attempt, const std::string& status,
                                const std::string& path) {
    if (Watched(downLoader, attempt->task)) downLoader = nullptr;
    const std::shared_ptr<Job>& job = attempt->job;
    if (status == kFinished) {
        if (attempt->over || job->done) {
            Log::Info("download success after the attempt ended, ignored:" + path);
            return;
        }
        attempt->over = true;
        job->done = true;
        Log::Info("download success:" + path);
        if (job->cb) job->cb();
        return;
    }
    Log::Info("download fail:" + path);
    if (LauncherUI* ui = View()) ui->setProgressEX(0, std::nullopt);
    // Normally the error report came first and offered the retry.
    if (!attempt->over) {
        attempt->over = true;
        OfferRetry(job);
    }
}

void LauncherDownLoad::OfferRetry(const std::shared_ptr<Job>& job) {
    if (job->done) return;
    LauncherUI* ui = View();
    if (!ui) return;
    ui->showDialog(
        Language_config::titleTextNetworkError, Language_config::down_err + "\n" + job->name + "\n 是否重试",
        [job] { Begin(job); }, nullptr, Launcher::delaySecond);
}

void LauncherDownLoad::requestHttp(std::string uriPath, Response cb) {
    auto request =
        HttpRequest::Create(HttpMethod::Get, uriPath, [uriPath, cb](HttpRequest& rq, HttpResponse* rs) {
            HttpRequestState state = rq.state();
            bool timedOut =
                state == HttpRequestState::ConnectionTimedOut || state == HttpRequestState::TimedOut;
            if (rs && !timedOut && state == HttpRequestState::Finished && rs->isSuccess()) {
                if (cb) cb(rq, *rs);
                return;
            }
            LauncherUI* ui = View();
            if (!ui) return;
            bool noAnswer = !rs || timedOut;
            ui->showDialog(
                noAnswer ? Language_config::titleTextNetworkError : Language_config::titleTextHttpError,
                noAnswer ? Language_config::contentTextNetworkError : Language_config::contentTextHttpError,
                [uriPath, cb] { requestHttp(uriPath, cb); }, nullptr, Launcher::delaySecond);
        });
    request->disableCache = true;
    request->connectTimeout = connectTimeout;
    request->timeout = requestTimeout;
    request->Send();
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

void LauncherDownLoad::execute_down_ex_list(int down_index, std::function<void()> finish_cb) {
    if (LauncherUI* ui = View()) ui->setTip(Language_config::tipTextUpdateAb);
    if (down_index < 0) down_index = 0;
    if (static_cast<size_t>(down_index) >= down_ex_list.size()) {
        if (LauncherUI* ui = View()) ui->setProgressEX(1, std::string());
        if (finish_cb) finish_cb();
        return;
    }
    dowmParam p = down_ex_list[static_cast<size_t>(down_index)];
    Log::Info("需要下载的ab：" + p.url);
    auto next = [p, down_index, finish_cb] {
        int index = down_index + 1;
        if (LauncherUI* ui = View()) ui->setProgress(static_cast<float>(down_ex_list.size()), index, 1);
        // An item's callback that throws is logged; the queue goes on, or it would end nowhere.
        if (p.cb_finish) EngineCallback::Run(p.cb_finish);
        execute_down_ex_list(index, finish_cb);
    };
    download(next, p.url, p.name, p.dir, nullptr);
}

void LauncherDownLoad::Update() {
    if (!downLoader) return;
    if (UtcClock::Now() - downLoader->last_receive_time > kStallTicks) {
        std::shared_ptr<Fwk::Util::DownloadTask> stalled = std::move(downLoader);
        downLoader = nullptr;
        stalled->Abort();  // reported back as "Aborted", which offers the retry
    }
}
