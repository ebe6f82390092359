#pragma once
// The launcher's process-wide parameters: the online-parameter answer (raw text and its
// "data", "versions" and "urls" objects), the remote resource list texts, the repair-mode flag
// and the download-verification switch. Written by the launcher's phases; read after the
// hand-over by the download service and the asset managers. Main thread only. The keys the
// launcher keeps in the preferences store are in launcher/PreferenceKeys.h.
#include <functional>
#include <optional>
#include <string>

#include "engine/Json.h"

class Launcher;

namespace VornEngine {
class HttpRequest;
class HttpResponse;
}  // namespace VornEngine

class Launcher_param {
public:
    static inline Launcher* launcher = nullptr;                // the running launcher component
    static inline std::optional<std::string> res_packagelist;  // the whole-package list text
    static inline std::optional<std::string> res_list;         // the remote bundle list text
    static inline std::string online_param = "{}";             // the last online-parameter answer
    static inline std::string server_list = "{}";
    // The download service's own switch (it lives with the service, below the launcher):
    // true skips the "content-md5" check of downloads.
    static bool& ignore_down_verify;
    static inline std::optional<std::string> oss_path;
    static inline std::string next_fwk;
    static inline std::string next_config;
    static inline std::string next_game;
    static inline std::string pararm_config;
    static inline std::string ver;
    static inline std::function<void()> request_online_param_cb;
    // String-keyed maps; null until an answer set them.
    static inline VornEngine::JsonValue onlineParamDic;
    static inline VornEngine::JsonValue onlineParamDic_versions;
    static inline VornEngine::JsonValue onlineParamDic_urls;
    static inline bool is_fix_app = false;  // repair mode

    // The online-parameter request. These are defined with the request's code, beside the
    // launcher's online-parameter phase.
    static void request_online_param(std::function<void()> cb);
    static void on_request_online_param(VornEngine::HttpRequest* request, VornEngine::HttpResponse* response);
    static void SetOnlineParam(const std::string& s, std::function<void()> fail_cb);
};
