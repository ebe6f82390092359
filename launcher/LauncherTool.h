#pragma once
// The launcher's static tools: the folder layout under the writable data folder, the decoded
// package parameter file, the update server's platform path segment, byte-count formatting and
// quitting. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Json.h"
#include "engine/Routine.h"

class Launcher;

class LauncherTool {
public:
    static inline Launcher* launcher = nullptr;
    static inline std::string platformWin = "win";
    static inline std::string platformAndroid = "android";
    static inline std::string platformIos = "ios";
    // Folders; "" until Init.
    static inline std::string src;                            // the package's streaming-assets folder
    static inline std::string dst;                            // data + "/ver_data"
    static inline std::string dst_ab;                         // data + "/ver_data/ab"
    static inline std::string dst_ab_zip;                     // data + "/ver_data/zip_ab"
    static inline std::string dst_lua;                        // data + "/lua"
    static inline std::string dst_lua_zip;                    // data + "/lua_zip"
    static inline std::string dst_conf_lua_zip;               // data + "/conf_lua_zip"
    static inline std::string dst_src_lua_zip;                // data + "/src_lua_zip"
    static inline std::string dst_package;                    // data + "/package"
    static inline std::optional<std::string> ab_pack_ver;     // package parameter "ab_pack_ver"
    static inline std::optional<std::string> onlineParamUrl;  // package parameter "server_URL"
    // The whole decoded package parameter file: an object (empty when the file was unusable),
    // null before the first read.
    static inline VornEngine::JsonValue localParam;

    // Sets `src` and every folder field; creates no folder.
    static void Init();
    // A routine for a scene component: reads "Param_config.json" from `src` with the engine's
    // web request, fills Param_config and the fields above, then calls `cb`. A file that cannot
    // be read or is not a JSON object is logged as an error and leaves `localParam` an empty
    // object; `cb` still runs, so the launcher goes on to its online-parameter request.
    static VornEngine::Routine loadLocalData(std::function<void()> cb);
    // "ios" on iOS, "android" everywhere else.
    static std::string getOSSPlatformString();
    // From 1,048,576 bytes "x.xxmb", from 1,024 "x.xxkb", below that the whole number and "b".
    static std::string number_format(int64_t b);
    static void QuitApp();
};
