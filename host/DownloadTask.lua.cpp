#include "host/HostBindings.h"

#include "engine/lua/LuaBinding.h"
#include "host/DownloadTask.h"

namespace Fwk::Util {

using namespace VornEngine::Lua;

void BindDownloadTask(lua_State* L) {
    Class<DownloadTask>(L, "Fwk.Util.DownloadTask")
        .field("URL", &DownloadTask::URL)
        .field("dir", &DownloadTask::dir)
        .field("filename", &DownloadTask::filename)
        .field("finish_func", &DownloadTask::finish_func)
        .field("process_func", &DownloadTask::process_func)
        .field("error_func", &DownloadTask::error_func)
        .field("processEx_func", &DownloadTask::processEx_func)
        .field("last_receive_time", &DownloadTask::last_receive_time)
        .property("request", [](DownloadTask* t) { return Self(t)->request; })
        .field("fragmentSize", &DownloadTask::fragmentSize)
        .method("StreamLargeFile", &DownloadTask::StreamLargeFile)
        .method("Abort", &DownloadTask::Abort);
}

}  // namespace Fwk::Util
