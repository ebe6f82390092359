#include "launcher/LauncherPatchRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Preferences.h"
#include "engine/UtcClock.h"

using namespace VornEngine;

namespace {

using Records = std::vector<std::pair<std::string, std::string>>;

// A closed batch whose files a worker thread is syncing.
struct Syncing {
    Records records;
    std::future<bool> synced;
};

struct Batch {
    Records records;  // in the order they were made
    std::set<std::string> folders;
    bool flushPosted = false;
    bool held = false;
    int64_t opened = 0;  // UTC ticks of the batch's first record
    size_t syncs = 0;
    double waited = 0;  // seconds the main thread spent in Flush waiting for syncs
    std::shared_ptr<Syncing> syncing;
};

Batch& batch() {
    static Batch b;
    return b;
}

// The file systems of the folders, one open folder each: a folder on a file system already
// listed adds nothing. The caller closes them.
std::vector<int> FileSystems(const std::set<std::string>& folders) {
    std::set<dev_t> seen;
    std::vector<int> fds;
    for (const std::string& folder : folders) {
        int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;  // nothing of it to keep
        struct stat st {};
        if (::fstat(fd, &st) == 0 && seen.insert(st.st_dev).second) {
            fds.push_back(fd);
        } else {
            ::close(fd);
        }
    }
    return fds;
}

// Syncs each file system and closes its folder; false when one fails. Any thread.
bool SyncAndClose(const std::vector<int>& fds) {
    bool ok = true;
    for (int fd : fds) {
        if (::syncfs(fd) != 0) ok = false;
        ::close(fd);
    }
    return ok;
}

void Commit(const Records& records, bool synced) {
    // A file that may not be on the disk is not recorded: the next start verifies it again.
    if (!synced) {
        Log::Error("LauncherPatch: cannot sync the downloaded files; their records wait for the next start");
        return;
    }
    for (auto& [key, value] : records) Preferences::SetString(key, value);
    Preferences::Save();
}

// Waits for the batch being synced, then records it.
void FinishSyncing(Batch& b) {
    if (!b.syncing) return;
    std::shared_ptr<Syncing> s = std::move(b.syncing);
    b.syncing = nullptr;
    Commit(s->records, s->synced.get());
}

bool Due(const Batch& b) {
    return b.records.size() >= LauncherPatchRecord::kBatchRecords ||
           (!b.records.empty() &&
            UtcClock::Now() - b.opened >= LauncherPatchRecord::kBatchSeconds * UtcClock::kTicksPerSecond);
}

// Closes the open batch with its sync on a worker thread; it is recorded when the sync returns.
// While one is being synced the batch stays open.
void CloseInBackground(Batch& b) {
    if (b.syncing || b.records.empty()) return;
    std::vector<int> fds = FileSystems(b.folders);
    b.syncs += fds.size();
    auto s = std::make_shared<Syncing>();
    s->records = std::move(b.records);
    b.records.clear();
    b.folders.clear();
    try {
        s->synced = std::async(std::launch::async, [fds, weak = std::weak_ptr<Syncing>(s)] {
            bool ok = SyncAndClose(fds);
            MainThread::Post([weak] {
                Batch& b = batch();
                if (!b.syncing || b.syncing != weak.lock()) return;  // already waited for, or dropped
                FinishSyncing(b);
                if (b.held && Due(b)) CloseInBackground(b);
            });
            return ok;
        });
    } catch (const std::system_error&) {
        // No thread to be had: synced here.
        std::promise<bool> now;
        now.set_value(SyncAndClose(fds));
        s->synced = now.get_future();
    }
    b.syncing = std::move(s);
}

}  // namespace

void LauncherPatchRecord::Record(std::string key, std::string value, std::string syncFolder) {
    Batch& b = batch();
    if (b.records.empty()) b.opened = UtcClock::Now();
    b.records.emplace_back(std::move(key), std::move(value));
    if (!syncFolder.empty()) b.folders.insert(std::move(syncFolder));
    if (!b.flushPosted && !b.held) {
        b.flushPosted = true;
        MainThread::Post([] { Flush(); });
    }
}

void LauncherPatchRecord::Flush() {
    Batch& b = batch();
    b.flushPosted = false;
    if (!b.syncing && b.records.empty()) return;
    auto start = std::chrono::steady_clock::now();
    struct Count {
        Batch& b;
        std::chrono::steady_clock::time_point start;
        ~Count() {
            b.waited += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    } count{b, start};
    FinishSyncing(b);
    if (b.records.empty()) return;
    auto records = std::move(b.records);
    auto folders = std::move(b.folders);
    b.records.clear();
    b.folders.clear();
    std::vector<int> fds = FileSystems(folders);
    b.syncs += fds.size();
    Commit(records, SyncAndClose(fds));
}

void LauncherPatchRecord::Hold(bool held) {
    batch().held = held;
    if (!held) Flush();
}

void LauncherPatchRecord::FlushIfDue() {
    Batch& b = batch();
    if (Due(b)) CloseInBackground(b);
}

size_t LauncherPatchRecord::Pending() {
    const Batch& b = batch();
    return b.records.size() + (b.syncing ? b.syncing->records.size() : 0);
}

double LauncherPatchRecord::FlushSeconds() {
    return batch().waited;
}

size_t LauncherPatchRecord::Syncs() {
    return batch().syncs;
}

void LauncherPatchRecord::DropPending() {
    Batch& b = batch();
    if (b.syncing) b.syncing->synced.wait();
    b.syncing = nullptr;
    b.records.clear();
    b.folders.clear();
}
