#include "engine/Preferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"

namespace VornEngine {
namespace {

namespace fs = std::filesystem;

// The values by key. Entries keep no order; iteration gives each entry's `key` and `value`.
class Values {
public:
    struct Entry {
        const std::string& key;
        const std::string& value;
    };
    class Iterator {
    public:
        explicit Iterator(std::unordered_map<std::string, std::string>::const_iterator at) : at_(at) {}
        Entry operator*() const { return {at_->first, at_->second}; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at_ != other.at_; }

    private:
        std::unordered_map<std::string, std::string>::const_iterator at_;
    };

    const std::string* Find(const std::string& key) const {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }
    void Set(const std::string& key, const std::string& value) { map_[key] = value; }
    // False when there was no such key.
    bool Erase(const std::string& key) { return map_.erase(key) != 0; }
    void Clear() { map_.clear(); }
    void swap(Values& other) noexcept { map_.swap(other.map_); }
    Iterator begin() const { return Iterator(map_.begin()); }
    Iterator end() const { return Iterator(map_.end()); }

private:
    std::unordered_map<std::string, std::string> map_;
};

// Keys and values are blobs so that every byte, NUL included, comes back unchanged.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key BLOB PRIMARY KEY NOT NULL, value BLOB NOT NULL)";

// Files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

// More moved-aside stores than this in one folder means something else is wrong.
constexpr int kMaxAsideNames = 100;

std::chrono::milliseconds busyTimeout = Preferences::kDefaultBusyTimeout;

int BusyTimeoutMs() {
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(busyTimeout.count(), 0, INT_MAX));
}

class SqlError : public std::runtime_error {
public:
    SqlError(int code, const std::string& message) : std::runtime_error(message), code_(code & 0xff) {}
    int code() const { return code_; }

private:
    int code_;
};

// Another connection holds the lock past the busy timeout.
bool IsBusy(int code) {
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// Failures that say the file itself is bad (as opposed to busy, full or out of memory): the
// store is moved aside and a fresh one takes its place.
bool IsFileFault(int code) {
    switch (code) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_ERROR:
        case SQLITE_FORMAT:
        case SQLITE_PERM:
            return true;
        default:
            return false;
    }
}

void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw SqlError(sqlite3_errcode(db), sqlite3_errmsg(db));
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail();
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int index, const std::string& bytes) {
        if (sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_STATIC) != SQLITE_OK) Fail();
    }
    // True while there is a row to read.
    bool Step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Fail();
        return false;
    }
    void Run() {
        Step();
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    std::string Column(int index) const {
        auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, index));
        int size = sqlite3_column_bytes(stmt_, index);
        return data ? std::string(data, static_cast<size_t>(size)) : std::string();
    }

private:
    [[noreturn]] void Fail() { throw SqlError(sqlite3_errcode(db_), sqlite3_errmsg(db_)); }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Opens the store file and reads every value; closes it again on any failure.
sqlite3* OpenFile(const std::string& file, Values& values) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        SqlError error(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw error;
    }
    sqlite3_busy_timeout(db, BusyTimeoutMs());
    try {
        {
            // Reading rows alone misses damaged pages that no row lives on.
            Statement check(db, "PRAGMA quick_check");
            std::string verdict = check.Step() ? check.Column(0) : "no verdict";
            if (verdict != "ok") throw SqlError(SQLITE_CORRUPT, "integrity check: " + verdict);
        }
        Exec(db, kSchema);
        Values loaded;
        Statement all(db, "SELECT key, value FROM prefs");
        while (all.Step()) loaded.Set(all.Column(0), all.Column(1));
        values.swap(loaded);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    return db;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Renames a bad store (with its companions) to a free ".corrupt" name beside it; empty when it
// could not be moved.
std::string MoveAside(const std::string& file) {
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        std::string aside = file + ".corrupt" + (n > 1 ? "." + std::to_string(n) : "");
        if (Exists(aside)) continue;
        std::error_code ec;
        fs::rename(file, aside, ec);
        if (ec) return {};
        for (const char* companion : kCompanions) {
            if (!Exists(file + companion)) continue;
            fs::rename(file + companion, aside + companion, ec);
            // A journal left behind would be played into the fresh store.
            if (ec) fs::remove_all(file + companion, ec);
        }
        return aside;
    }
    return {};
}

struct Store {
    bool open = false;
    std::string folder;  // the data folder the store was opened for
    std::string file;
    sqlite3* db = nullptr;        // null when no file could be opened: values then live in memory only
    Values values;                // what reads see: the saved state plus pending changes
    std::set<std::string> dirty;  // keys set or deleted since the last save
    bool cleared = false;         // DeleteAll since the last save
    bool busy = false;  // locked at open: values hold only this run's changes, the file is read later
};

Store& store() {
    static Store s;
    return s;
}

void CloseStore(Store& s) {
    if (s.db) sqlite3_close_v2(s.db);
    s = Store{};
}

// Replaces the bad file behind `error` with a fresh store; leaves s.db null when that fails.
void ReplaceBadFile(Store& s, const SqlError& error) {
    if (!IsFileFault(error.code()) || !Exists(s.file)) {
        Log::Error("preferences store " + s.file + " cannot be opened (" + error.what() +
                   "); values are kept in memory only");
        return;
    }
    std::string aside = MoveAside(s.file);
    if (aside.empty()) {
        Log::Error("preferences store " + s.file + " is unreadable (" + error.what() +
                   ") and cannot be moved aside; values are kept in memory only");
        return;
    }
    Log::Error("preferences store " + s.file + " is unreadable (" + error.what() + "); moved to " + aside +
               ", starting a fresh store");
    try {
        Values fresh;
        s.db = OpenFile(s.file, fresh);
    } catch (const SqlError& e) {
        Log::Error("fresh preferences store " + s.file + " cannot be created (" + e.what() +
                   "); values are kept in memory only");
    }
}

// The store of the current data folder, opened on first use.
Store& Current() {
    auto& s = store();
    const std::string& folder = Application::writableDataPath();
    if (s.open && s.folder == folder) return s;
    CloseStore(s);
    s.open = true;
    s.folder = folder;
    s.file = (fs::path(folder) / Preferences::kFileName).string();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) Log::Error("preferences folder " + folder + " cannot be created: " + ec.message());
    }
    try {
        s.db = OpenFile(s.file, s.values);
    } catch (const SqlError& e) {
        if (IsBusy(e.code())) {
            s.busy = true;
            Log::Error("preferences store " + s.file + " is locked by another process (" + e.what() +
                       "); values set now are kept and the store is read again at the next read or save");
        } else {
            ReplaceBadFile(s, e);
        }
    }
    return s;
}

// Opens a store that was busy at open once it is free, with this run's changes laid over what the
// file holds. Stays quiet while it is still busy: the open already logged it.
void Reopen(Store& s) {
    if (!s.busy) return;
    Values loaded;
    try {
        s.db = OpenFile(s.file, loaded);
    } catch (const SqlError& e) {
        if (IsBusy(e.code())) return;
        s.busy = false;
        ReplaceBadFile(s, e);
        // A fresh file holds nothing yet: everything in memory is written to it.
        s.cleared = true;
        for (const auto& entry : s.values) s.dirty.insert(entry.key);
        return;
    }
    s.busy = false;
    if (s.cleared) return;  // a DeleteAll of this run: the file's values are gone
    for (const auto& key : s.dirty) {
        if (const std::string* value = s.values.Find(key))
            loaded.Set(key, *value);
        else
            loaded.Erase(key);
    }
    s.values.swap(loaded);
}

// The store with every saved value readable.
Store& Readable() {
    auto& s = Current();
    Reopen(s);
    return s;
}

// Writes the pending changes in one transaction; on failure nothing of them reaches the file.
void Commit(Store& s) {
    Exec(s.db, "BEGIN IMMEDIATE");
    try {
        if (s.cleared) Exec(s.db, "DELETE FROM prefs");
        Statement put(s.db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
        Statement erase(s.db, "DELETE FROM prefs WHERE key = ?1");
        for (const auto& key : s.dirty) {
            if (const std::string* value = s.values.Find(key)) {
                put.Bind(1, key);
                put.Bind(2, *value);
                put.Run();
            } else if (!s.cleared) {
                erase.Bind(1, key);
                erase.Run();
            }
        }
        Exec(s.db, "COMMIT");
    } catch (...) {
        sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    auto& s = Readable();
    const std::string* value = s.values.Find(key);
    return value ? *value : defaultValue;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    auto& s = Current();
    s.values.Set(key, value);
    s.dirty.insert(key);
}

bool Preferences::HasKey(const std::string& key) {
    return Readable().values.Find(key) != nullptr;
}

void Preferences::DeleteKey(const std::string& key) {
    auto& s = Current();
    // While the file is unread the key may be in it.
    if (s.values.Erase(key) || s.busy) s.dirty.insert(key);
}

void Preferences::DeleteAll() {
    auto& s = Current();
    s.values.Clear();
    s.dirty.clear();
    s.cleared = true;
}

void Preferences::Save() {
    if (!store().open) return;  // never used: nothing to save
    auto& s = Current();
    if (s.dirty.empty() && !s.cleared) return;
    Reopen(s);
    if (s.busy) {
        Log::Error("preferences not saved: the store " + s.file +
                   " is still locked by another process; the changes stay pending");
        return;
    }
    if (!s.db) {
        Log::Error("preferences not saved: the store " + s.file + " is not open");
        return;
    }
    try {
        Commit(s);
    } catch (const SqlError& e) {
        if (!IsFileFault(e.code())) {
            // Busy, full or out of memory: the changes stay pending for a later save.
            Log::Error("preferences not saved to " + s.file + ": " + e.what());
            return;
        }
        sqlite3_close_v2(s.db);
        s.db = nullptr;
        ReplaceBadFile(s, e);
        if (!s.db) return;
        // The fresh file holds nothing yet: everything in memory is written to it.
        s.cleared = true;
        for (const auto& entry : s.values) s.dirty.insert(entry.key);
        try {
            Commit(s);
        } catch (const SqlError& again) {
            Log::Error("preferences not saved to " + s.file + ": " + again.what());
            return;
        }
    }
    s.dirty.clear();
    s.cleared = false;
}

void Preferences::Close() {
    CloseStore(store());
}

void Preferences::SetBusyTimeout(std::chrono::milliseconds timeout) {
    busyTimeout = timeout;
    if (store().db) sqlite3_busy_timeout(store().db, BusyTimeoutMs());
}

}  // namespace VornEngine
