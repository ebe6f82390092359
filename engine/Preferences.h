#pragma once
// The key-value preferences store: string values in SQLite under the writable data folder.
// A set is visible at once and reaches the file at Save (and at a normal shutdown). An
// unreadable or corrupt store is logged as an error and replaced by a fresh one. A store that
// another process holds locked is waited for (the busy timeout); one that stays busy at open is
// opened again at the next read or save, and what this run set meanwhile wins over the file.
#include <chrono>
#include <string>

namespace VornEngine {

class Preferences {
public:
    static constexpr const char* kFileName = "preferences.sqlite";

    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Commits every pending change to the file.
    static void Save();
    // Drops pending changes and closes the file (the next use opens it again).
    static void Close();

    // How long an open or a save waits for another holder of the store's lock.
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{2000};
    static void SetBusyTimeout(std::chrono::milliseconds timeout);
};

}  // namespace VornEngine
