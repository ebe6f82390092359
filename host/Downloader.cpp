#include "host/Downloader.h"

#include "engine/Url.h"

#include "engine/ContainedPath.h"
#include "engine/EngineCallback.h"
#include "engine/Log.h"
#include "engine/Path.h"

namespace Fwk::Util {

std::map<std::string, std::shared_ptr<DownloadTask>>& Downloader::downLoader_dic() {
    static std::map<std::string, std::shared_ptr<DownloadTask>> dic;
    return dic;
}

std::map<std::string, Downloader::TypeInfo>& Downloader::sTypeInfo() {
    static std::map<std::string, TypeInfo> types;
    return types;
}

std::string Downloader::KeyOf(const std::string& dir, const std::string& filename) {
    return VornEngine::Path::GetFullPath(dir + "/" + filename);
}

bool Downloader::Clashes(const std::string& key) {
    auto& dic = downLoader_dic();
    for (std::string_view suffix : {".temp", ".temp.tag"}) {
        if (dic.count(key + std::string(suffix))) return true;
        if (key.size() > suffix.size() && key.ends_with(suffix) &&
            dic.count(key.substr(0, key.size() - suffix.size())))
            return true;
    }
    return false;
}

Downloader::Started Downloader::Start(const std::string& url, const std::string& dir,
                                      const std::string& filename, DownloadTask::ErrorFunc error_func,
                                      DownloadTask::FinishFunc finish_func, int32_t fragmentSize,
                                      const std::function<void(DownloadTask&)>& setProgress) {
    auto refuse = [&](DownloadResult result) {
        if (error_func) VornEngine::EngineCallback::Run([&] { error_func(DownloadResultWord(result)); });
        return Started{nullptr, VornEngine::AsyncResult<DownloadResult>::Completed(result)};
    };
    if (!VornEngine::ContainedPath::Resolve(dir, filename)) {
        VornEngine::Log::Warning("DownLoad refused file name: " + filename);
        return refuse(DownloadResult::Refused);
    }
    std::string key = KeyOf(dir, filename);
    auto& dic = downLoader_dic();
    if (dic.count(key)) return refuse(DownloadResult::Downing);
    if (Clashes(key)) {
        VornEngine::Log::Warning("DownLoad refused, its files overlap a download in flight: " + key);
        return refuse(DownloadResult::Refused);
    }
    auto task = std::make_shared<DownloadTask>(url, dir, filename, fragmentSize);
    setProgress(*task);
    task->error_func = std::move(error_func);
    task->finish_func = std::move(finish_func);
    DownloadTask* raw = task.get();
    task->onEnded_ = [key, raw] {
        auto& d = downLoader_dic();
        auto it = d.find(key);
        if (it != d.end() && it->second.get() == raw) d.erase(it);
    };
    // In the registry before the request starts, so that an ending met at once releases it.
    dic[key] = task;
    task->StreamLargeFile();
    return Started{task, task->completion()};
}

void Downloader::AsyncLoadFile(const std::string& url, const std::string& dir, const std::string& filename,
                               DownloadTask::ProcessFunc process_func, DownloadTask::ErrorFunc error_func,
                               DownloadTask::FinishFunc finish_func) {
    Start(url, dir, filename, std::move(error_func), std::move(finish_func),
          DownloadTask::kDefaultFragmentSize,
          [&](DownloadTask& t) { t.process_func = std::move(process_func); });
}

std::shared_ptr<DownloadTask> Downloader::AsyncLoadFileEx(const std::string& url, const std::string& dir,
                                                          const std::string& filename,
                                                          DownloadTask::ProcessExFunc processEx_func,
                                                          DownloadTask::ErrorFunc error_func,
                                                          DownloadTask::FinishFunc finish_func,
                                                          int32_t fragmentSize) {
    return Start(url, dir, filename, std::move(error_func), std::move(finish_func), fragmentSize,
                 [&](DownloadTask& t) { t.processEx_func = std::move(processEx_func); })
        .task;
}

Downloader::Started Downloader::LoadFileAsync(const std::string& url, const std::string& dir,
                                              const std::string& filename,
                                              DownloadTask::ProcessExFunc processEx_func,
                                              int32_t fragmentSize) {
    return Start(url, dir, filename, nullptr, nullptr, fragmentSize,
                 [&](DownloadTask& t) { t.processEx_func = std::move(processEx_func); });
}

void Downloader::AsyncLoadFileByType(const std::string& type, const std::string& filename,
                                     DownloadTask::ProcessFunc process_func,
                                     DownloadTask::ErrorFunc error_func,
                                     DownloadTask::FinishFunc finish_func) {
    auto& types = sTypeInfo();
    auto it = types.find(type);
    if (it == types.end()) {
        if (error_func) VornEngine::EngineCallback::Run([&] { error_func("unknown type" + type); });
        return;
    }
    TypeInfo info = it->second;
    AsyncLoadFile(BaseUrl + info.url + "/" + VornEngine::Url::EncodePath(filename), info.dir, filename,
                  std::move(process_func), std::move(error_func), std::move(finish_func));
}

void Downloader::RegisterType(const std::string& typeName, const std::string& dir,
                              const std::string& localDir, const std::string& url) {
    sTypeInfo()[typeName] = TypeInfo{dir, localDir, url};
}

std::optional<std::string> Downloader::GetFullPath(const std::string& name, const std::string& type,
                                                   bool local) {
    auto& types = sTypeInfo();
    auto it = types.find(type);
    if (it == types.end()) return std::nullopt;
    return (local ? it->second.localDir : it->second.dir) + "/" + name;
}

std::string Downloader::GetUrl(const std::string&, const std::string&) {
    return "";
}

void Downloader::SetMaxFileBytes(int64_t bytes) {
    maxFileBytes_ = bytes > 0 ? bytes : 0;
}

int64_t Downloader::MaxFileBytes() {
    return maxFileBytes_;
}

void Downloader::SetDeadline(std::optional<double> seconds) {
    deadline_ = seconds;
}

std::optional<double> Downloader::Deadline() {
    return deadline_;
}

void Downloader::ResetTypes() {
    sTypeInfo().clear();
    BaseUrl.clear();
}

}  // namespace Fwk::Util
