#include "launcher/LauncherPatchRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Preferences.h"
#include "engine/UtcClock.h"

using namespace VornEngine;

namespace {

struct Batch {
    std::vector<std::pair<std::string, std::string>> records;  // in the order they were made
    std::set<std::string> folders;
    bool flushPosted = false;
    bool held = false;
    int64_t opened = 0;  // UTC ticks of the batch's first record
    size_t syncs = 0;
};

Batch& batch() {
    static Batch b;
    return b;
}

// One sync per file system: a folder on a file system already synced adds nothing.
bool SyncFolders(const std::set<std::string>& folders, size_t& syncs) {
    std::set<dev_t> synced;
    bool ok = true;
    for (const std::string& folder : folders) {
        int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;  // nothing of it to keep
        struct stat st {};
        if (::fstat(fd, &st) == 0 && synced.insert(st.st_dev).second) {
            ++syncs;
            if (::syncfs(fd) != 0) {
                Log::Error("LauncherPatch: cannot sync " + folder);
                ok = false;
            }
        }
        ::close(fd);
    }
    return ok;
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
    if (b.records.empty()) return;
    auto records = std::move(b.records);
    auto folders = std::move(b.folders);
    b.records.clear();
    b.folders.clear();
    // A file that may not be on the disk is not recorded: the next start verifies it again.
    if (!SyncFolders(folders, b.syncs)) return;
    for (auto& [key, value] : records) Preferences::SetString(key, value);
    Preferences::Save();
}

void LauncherPatchRecord::Hold(bool held) {
    batch().held = held;
    if (!held) Flush();
}

void LauncherPatchRecord::FlushIfDue() {
    Batch& b = batch();
    if (b.records.size() >= kBatchRecords ||
        (!b.records.empty() && UtcClock::Now() - b.opened >= kBatchSeconds * UtcClock::kTicksPerSecond))
        Flush();
}

size_t LauncherPatchRecord::Pending() {
    return batch().records.size();
}

size_t LauncherPatchRecord::Syncs() {
    return batch().syncs;
}

void LauncherPatchRecord::DropPending() {
    batch().records.clear();
    batch().folders.clear();
}
