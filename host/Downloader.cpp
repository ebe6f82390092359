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

std::shared_ptr<DownloadTask> Downloader::Start(const std::string& url, const std::string& dir,
                                                const std::string& filename,
                                                DownloadTask::ErrorFunc error_func,
                                                DownloadTask::FinishFunc finish_func, int32_t fragmentSize,
                                                const std::function<void(DownloadTask&)>& setProgress) {
    auto report = [&](const char* status) {
        if (error_func) VornEngine::EngineCallback::Run([&] { error_func(status); });
    };
    if (!VornEngine::ContainedPath::Resolve(dir, filename)) {
        VornEngine::Log::Warning("DownLoad refused file name: " + filename);
        report("Error");
        return nullptr;
    }
    std::string key = KeyOf(dir, filename);
    auto& dic = downLoader_dic();
    if (dic.count(key)) {
        report("downing");
        return nullptr;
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
    return task;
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

void Downloader::ResetTypes() {
    sTypeInfo().clear();
    BaseUrl.clear();
}

}  // namespace Fwk::Util
