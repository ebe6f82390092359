#pragma once
// The launcher's download front end over the download service. Every launcher download ends
// in success or in a retry that the player confirms: progress and a speed line go to the
// launcher view, each failed attempt offers one retry dialog, and a watchdog aborts the running
// download after 10 s without data. Also a GET with retry dialogs for the patcher's small list
// files, and a queue of download items run one after the other.
//
// A logical download (one call of `download`) calls its `cb` at most once, whatever the service
// reports; its retries keep the caller's progress callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/HttpClient.h"
#include "engine/Object.h"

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

    static inline VornEngine::Handle<Launcher> launcher;  // the view is launcher->launcherUI
    static inline std::vector<dowmParam> down_ex_list;

    // The time-outs of the launcher's small requests (the list GET and the online parameters),
    // in seconds: to connect, and for the whole request.
    static inline double connectTimeout = 10;
    static inline double requestTimeout = 60;

    // Downloads `url` into dir + "/" + name and calls `cb` once the file is complete. With
    // `cb_pro` the service's progress goes to it instead of the view.
    static void download(std::function<void()> cb, std::string url, std::string name, std::string dir,
                         Progress cb_pro);
    // A GET with caching off; `cb` runs only for a finished, successful answer.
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
    struct Attempt;
    static void Begin(const std::shared_ptr<Job>& job);
    static void OnProgress(const Attempt& attempt, float fraction, float received, float total, float speed,
                           float delta);
    static void OnError(const std::shared_ptr<Attempt>& attempt, const std::string& status);
    static void OnFinish(const std::shared_ptr<Attempt>& attempt, const std::string& status,
                         const std::string& path);
    static void OfferRetry(const std::shared_ptr<Job>& job);

    static inline std::shared_ptr<Fwk::Util::DownloadTask> downLoader;  // the one watched
    static inline std::string speedinfo;
    static inline int64_t last_info_time = 0;
};
