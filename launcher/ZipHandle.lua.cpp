#include "launcher/LauncherBindings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/lua/LuaBinding.h"
#include "engine/lua/LuaPostedCallback.h"
#include "launcher/Launcher.h"
#include "launcher/ZipHandle.h"

using namespace VornEngine::Lua;

namespace {

// Both forms take a Lua string: the archive's bytes hold a NUL byte, which every zip archive
// holds and no path does.
bool IsArchiveBytes(const std::string& archive) {
    return archive.find('\0') != std::string::npos;
}

}  // namespace

void BindZipHandle(lua_State* L) {
    using P = ZipHandle::ZipParam;
    Class<P>(L, "ZipHandle.ZipParam")
        .constructor<>()
        .field("filePathName", &P::filePathName)
        .field("bs", &P::bs)
        .field("outputPath", &P::outputPath)
        .field("cb", &P::cb)
        .field("pro_cb", &P::pro_cb);
    Class<ZipHandle>(L, "ZipHandle")
        .staticField("launcher", &ZipHandle::launcher)
        // The workers call back on their own thread: each call is posted to the main thread, where
        // the Lua functions run, in the order the worker made them.
        .function("UnzipFileAsync", [](std::string filePathName, std::string outputPath, LuaFunction cb,
                                       LuaFunction pro_cb) {
            auto done = PostedCallback<bool>(std::move(cb));
            auto progress = PostedCallback<int64_t, int64_t>(std::move(pro_cb));
            if (IsArchiveBytes(filePathName))
                ZipHandle::UnzipFileAsync(std::vector<uint8_t>(filePathName.begin(), filePathName.end()),
                                          std::move(outputPath), std::move(done), std::move(progress));
            else
                ZipHandle::UnzipFileAsync(std::move(filePathName), std::move(outputPath), std::move(done),
                                          std::move(progress));
        });
}
