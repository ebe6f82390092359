#pragma once
// The launcher's download front end over the download service. Every launcher download ends
// in success or in a retry that the player confirms: progress and a speed line go to the
// launcher view, each failed attempt offers one retry dialog (LauncherRetry), and a watchdog
// aborts the running download after 10 s without data. Also a GET with retry dialogs for the
// patcher's small list files, and a queue of download items run one after the other.
//
// The phases await `Download`, `RequestHttp` and `RunQueue`; the callback forms that the scripts
// use are thin wrappers over them. A logical download calls its `cb` at most once; its retries
// keep the caller's progress callback. A failure no retry can mend (a name that leaves its
// folder, an address that cannot be sent) ends the awaited forms with Unmendable; the callback
// forms, which have no way to report it, offer the retry dialog as for any other failure.
// Main thread only; the routines run on the running launcher.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/HttpClient.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "launcher/LauncherRetry.h"

class Launcher;
namespace Fwk::Util {
class DownloadTask;
}

class LauncherDownLoad {
public:
    // One item of the queue.
    struct dowmParam {
        std::string url;                  // the file's full address
        std::string name;                 // the file name to write
        std::string dir;                  // the folder to write into
        int64_t size = 0;                 // the file's size in bytes, as the caller knows it
        std::function<void()> cb_finish;  // after the item's file is complete; may be empty
    };
    // (fraction, bytes received, total bytes, bytes per second, bytes since the previous call)
    using Progress = std::function<void(float, float, float, float, float)>;
    using Response = std::function<void(VornEngine::HttpRequest&, VornEngine::HttpResponse&)>;
    // A list GET's end: with Done, the finished, successful answer.
    struct Fetched {
        RetryResult result = RetryResult::NoView;
        VornEngine::HttpResult http;
    };

    // For the scripts; the phases use Launcher::Current().
    static inline VornEngine::Handle<Launcher> launcher;
    static inline std::vector<dowmParam> down_ex_list;

    // The time-outs of the launcher's small requests (the list GET and the online parameters),
    // in seconds: to connect, and for the whole request.
    static inline double connectTimeout = 10;
    static inline double requestTimeout = 60;

    // Downloads `url` into dir + "/" + name, with the retry dialogs; Done once the file is
    // complete. With `cb_pro` the service's progress goes to it instead of the view.
    static VornEngine::AsyncResultPtr<RetryResult> Download(std::string url, std::string name,
                                                            std::string dir, Progress cb_pro = nullptr);
    // A GET with caching off, with the retry dialogs, until an answer is finished and successful.
    static VornEngine::AsyncResultPtr<Fetched> RequestHttp(std::string uriPath);
    // Downloads the queue's items from `from` on, one after the other; Done after the last.
    static VornEngine::AsyncResultPtr<RetryResult> RunQueue(int from);

    // The callback forms.
    static void download(std::function<void()> cb, std::string url, std::string name, std::string dir,
                         Progress cb_pro);
    // `cb` runs only for a finished, successful answer.
    static void requestHttp(std::string uriPath, Response cb);
    static void AddDownLoadItem(const dowmParam& p);
    // The sum of the queue's sizes (held at the largest 64-bit value rather than overflowing).
    static int64_t GetDownLoadSize();
    static void execute_down_ex_list(int down_index, std::function<void()> finish_cb);
    // The stall watchdog; the launcher calls it every frame.
    static void Update();

    // The speed line of a progress report (total and received in bytes, speed in bytes per
    // second); a speed of 0 or an unknown length gives a remaining time of 0 minutes 0 seconds.
    static std::string SpeedLine(float total, float received, float speed);

private:
    struct Job;
    static VornEngine::AsyncResultPtr<RetryResult> Run(std::shared_ptr<Job> job);
    static VornEngine::AsyncResultPtr<StepResult> Attempt(const std::shared_ptr<Job>& job);
    static void OnProgress(const Job& job, float fraction, float received, float total, float speed,
                           float delta);
    static VornEngine::AsyncResultPtr<RetryResult> Queue(int from, bool refusalIsFinal);
    static VornEngine::Routine Walk(size_t index, bool refusalIsFinal,
                                    VornEngine::AsyncResultPtr<RetryResult> result);

    static inline std::shared_ptr<Fwk::Util::DownloadTask> downLoader;  // the one watched
    static inline std::string speedinfo;
    static inline int64_t last_info_time = 0;
};
