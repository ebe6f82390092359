#pragma once
// Named fields mirroring the package parameter file "Param_config.json", filled by
// LauncherTool.loadLocalData each time the launcher starts; static for the whole process.
#include <string>

class Param_config {
public:
    static inline std::string Param_config_json = "{}";  // the trimmed file text
    static inline std::string Umeng_key;
    static inline std::string Umeng_channel;
    static inline std::string pack_ver;
    static inline std::string online_param;  // "name" of the online-parameter request
    static inline std::string bugly_appid;
    static inline std::string ab_pack_ver;
    static inline std::string sdk;
    static inline std::string apk_ver;
    static inline std::string server_URL;
    static inline std::string big_package_ver;
};
