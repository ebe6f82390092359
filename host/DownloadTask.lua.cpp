#include "host/HostBindings.h"

#include "engine/HttpClient.h"
#include "engine/lua/LuaBinding.h"
#include "host/DownloadTask.h"

namespace Fwk::Util {

using namespace VornEngine::Lua;
using VornEngine::HttpRequest;
using VornEngine::HttpRequestState;

void BindDownloadTask(lua_State* L) {
    Enum(L, "VornEngine.HttpRequestState", VornEngine::kHttpRequestStateNames);

    Class<HttpRequest>(L, "VornEngine.HttpRequest")
        .property("state", [](HttpRequest* r) { return static_cast<int>(Self(r)->state()); })
        .property(
            "stateName",
            [](HttpRequest* r) { return std::string(VornEngine::HttpRequestStateName(Self(r)->state())); })
        .property("url", [](HttpRequest* r) { return Self(r)->url; })
        .property("isDone", [](HttpRequest* r) { return Self(r)->isDone(); })
        .method("Abort", [](HttpRequest* r) { Self(r)->Abort(); });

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
