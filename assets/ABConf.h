#pragma once
// ABConf: the table of bundle folder keys, each a resource folder's path under the project's
// "res" folder with dots for separators ("image.fight.fight_scene"), built on the first GetDic
// from fixed keys and one-level scans of resource folders, then returned as it is. The table is
// built whole before it is published: a scan that throws leaves no table, and the next GetDic
// builds it again. Called from Lua and the development tools, on the main thread.
#include <map>
#include <memory>
#include <string>

class ABConf {
public:
    ABConf() = default;

    // The folder key table (built on the first call).
    static std::map<std::string, bool>& GetDic();
    // Adds to the table (building it first if needed) the keys of one resource folder:
    // its sub-folders, and with `f_enable` its files too (without their extension, ".meta"
    // files skipped). The folder is the project data folder, "res", then `path`'s
    // dot-separated segments. A missing folder adds nothing (logged). Throws
    // std::invalid_argument for a segment that is empty, "." or "..", or that holds a separator,
    // and std::runtime_error for a folder that exists but cannot be read.
    static void phandle(const std::string& path, bool f_enable);
    // Exactly "res/role" and "res/eudumon".
    static std::map<std::string, bool>& GetExDic();
    static bool ContainsKey(const std::string& key);

    // Drops both tables (tests).
    static void Reset();

private:
    static std::unique_ptr<std::map<std::string, bool>> dic;
    static std::unique_ptr<std::map<std::string, bool>> ex_dic;
};
