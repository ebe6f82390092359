#pragma once
// The download service's registry: downloads in flight keyed by their normalised full target
// path, the entry points of the launcher's queue, the asset managers and the scripts, and the
// download types the scripts register. A target has at most one download at a time; a second
// start is told "downing". A target that is the partial or validator file of a download in
// flight, or whose own are the target of one, is refused ("Error"). Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/DownloadTask.h"

namespace Fwk::Util {

class Downloader {
public:
    struct TypeInfo {
        std::string dir;
        std::string localDir;
        std::string url;
    };

    static inline std::string BaseUrl;
    // The service's verification switch: true skips the "content-md5" check. The launcher's
    // parameters expose it as Launcher_param.ignore_down_verify.
    static inline bool ignore_down_verify = false;

    // The largest file a download may write (4 GiB unless set): a longer declared length is
    // refused at the headers, a body of unknown length is stopped there, and a longer partial
    // file is not resumed. Read when a download starts.
    static constexpr int64_t kDefaultMaxFileBytes = int64_t{4} << 30;
    static void SetMaxFileBytes(int64_t bytes);
    static int64_t MaxFileBytes();
    // The most seconds one download may take, connecting included; past it the download ends
    // "TimedOut". None unless set (the HTTP client's low-speed limit still ends a trickle).
    // Read when a download starts.
    static void SetDeadline(std::optional<double> seconds);
    static std::optional<double> Deadline();

    static void AsyncLoadFile(const std::string& url, const std::string& dir, const std::string& filename,
                              DownloadTask::ProcessFunc process_func, DownloadTask::ErrorFunc error_func,
                              DownloadTask::FinishFunc finish_func);
    // The new task, or none when the target is already being downloaded or its name is refused.
    static std::shared_ptr<DownloadTask> AsyncLoadFileEx(
        const std::string& url, const std::string& dir, const std::string& filename,
        DownloadTask::ProcessExFunc processEx_func, DownloadTask::ErrorFunc error_func,
        DownloadTask::FinishFunc finish_func, int32_t fragmentSize = DownloadTask::kDefaultFragmentSize);
    // BaseUrl + the type's url + "/" + filename (percent-encoded) into the type's folder.
    static void AsyncLoadFileByType(const std::string& type, const std::string& filename,
                                    DownloadTask::ProcessFunc process_func,
                                    DownloadTask::ErrorFunc error_func, DownloadTask::FinishFunc finish_func);
    // A download for a C++ caller that waits for its end: no callbacks but the progress, the
    // task (null when none was made) for its fields and Abort, and its result, which completes
    // once: at once with Downing or Refused when no task was made.
    struct Started {
        std::shared_ptr<DownloadTask> task;
        VornEngine::AsyncResultPtr<DownloadResult> result;
    };
    static Started LoadFileAsync(const std::string& url, const std::string& dir, const std::string& filename,
                                 DownloadTask::ProcessExFunc processEx_func,
                                 int32_t fragmentSize = DownloadTask::kDefaultFragmentSize);

    static void RegisterType(const std::string& typeName, const std::string& dir, const std::string& localDir,
                             const std::string& url);
    // The type's localDir (or dir) + "/" + name; none for an unregistered type.
    static std::optional<std::string> GetFullPath(const std::string& name, const std::string& type,
                                                  bool local);
    static std::string GetUrl(const std::string& name, const std::string& type);

    // Downloads in flight.
    static size_t InFlight() { return downLoader_dic().size(); }
    // The registry's key of a target: its normalised full path.
    static std::string KeyOf(const std::string& dir, const std::string& filename);
    // Forgets registered types and the base address (tests).
    static void ResetTypes();

private:
    static std::map<std::string, std::shared_ptr<DownloadTask>>& downLoader_dic();
    static std::map<std::string, TypeInfo>& sTypeInfo();
    // True when `key`'s files and those of a download in flight overlap: one's target is the
    // other's partial or validator file.
    static bool Clashes(const std::string& key);
    static inline int64_t maxFileBytes_ = kDefaultMaxFileBytes;
    static inline std::optional<double> deadline_;
    static Started Start(const std::string& url, const std::string& dir, const std::string& filename,
                         DownloadTask::ErrorFunc error_func, DownloadTask::FinishFunc finish_func,
                         int32_t fragmentSize, const std::function<void(DownloadTask&)>& setProgress);
};

}  // namespace Fwk::Util
