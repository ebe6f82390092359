#pragma once
#include <lua.hpp>

namespace Fwk::Util {

// DownloadTask and its request (the engine's HttpRequest: state, url, isDone, Abort) as the
// scripts see them.
void BindDownloadTask(lua_State* L);

}  // namespace Fwk::Util
