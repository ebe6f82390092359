#include "host/HostBindings.h"

#include "engine/lua/LuaBinding.h"
#include "host/Downloader.h"

namespace Fwk::Util {

using namespace VornEngine::Lua;

void BindDownloader(lua_State* L) {
    BindDownloadTask(L);
    using P = DownloadTask::ProcessFunc;
    using PEx = DownloadTask::ProcessExFunc;
    using E = DownloadTask::ErrorFunc;
    using F = DownloadTask::FinishFunc;
    Class<Downloader>(L, "Fwk.Util.Downloader")
        .staticField("BaseUrl", &Downloader::BaseUrl)
        .function("AsyncLoadFile",
                  [](std::string url, std::string dir, std::string filename, P p, E e, F f) {
                      Downloader::AsyncLoadFile(url, dir, filename, std::move(p), std::move(e), std::move(f));
                  })
        .function("AsyncLoadFileEx",
                  [](std::string url, std::string dir, std::string filename, PEx p, E e, F f) {
                      return Downloader::AsyncLoadFileEx(url, dir, filename, std::move(p), std::move(e),
                                                         std::move(f));
                  })
        .function("AsyncLoadFileEx",
                  [](std::string url, std::string dir, std::string filename, PEx p, E e, F f,
                     int32_t fragmentSize) {
                      return Downloader::AsyncLoadFileEx(url, dir, filename, std::move(p), std::move(e),
                                                         std::move(f), fragmentSize);
                  })
        .function("AsyncLoadFileByType",
                  [](std::string type, std::string filename, P p, E e, F f) {
                      Downloader::AsyncLoadFileByType(type, filename, std::move(p), std::move(e),
                                                      std::move(f));
                  })
        .function("RegisterType", &Downloader::RegisterType)
        .function("GetFullPath", &Downloader::GetFullPath)
        .function("GetUrl", &Downloader::GetUrl);
}

}  // namespace Fwk::Util
