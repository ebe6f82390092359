#pragma once
#include <lua.hpp>

namespace Fwk::Util {

// Fwk.Util.Downloader as the scripts see it (DownloadTask included).
void BindDownloader(lua_State* L);

}  // namespace Fwk::Util
