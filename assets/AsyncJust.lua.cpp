#include "assets/AsyncJust.h"
#include "assets/AssetsBindings.h"
#include "engine/lua/LuaBinding.h"

using namespace VornEngine::Lua;
using VornEngine::ThreadPriority;

void BindAsyncJust(lua_State* L) {
    Enum<ThreadPriority>(L, "VornEngine.ThreadPriority",
                         {{"Low", ThreadPriority::Low},
                          {"BelowNormal", ThreadPriority::BelowNormal},
                          {"Normal", ThreadPriority::Normal},
                          {"High", ThreadPriority::High}});
    Class<AsyncJust>(L, "AsyncJust")
        .constructor<>()
        .function("SetAsyncUploadTimeSlice", [](int slice) { AsyncJust::SetAsyncUploadTimeSlice(slice); })
        .function("SetAsyncUploadBufferSize", [](int size) { AsyncJust::SetAsyncUploadBufferSize(size); })
        .function("SetBackgroundLoadingPriority",
                  [](ThreadPriority priority) { AsyncJust::SetBackgroundLoadingPriority(priority); })
        .function("show", [] { AsyncJust::show(); });
}
