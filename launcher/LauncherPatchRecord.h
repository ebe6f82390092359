#pragma once
// What the patcher has installed, recorded in the preferences store in batches. A record waits
// until its batch closes: then the files written since the last batch reach the disk first (one
// filesystem sync for each file system the batch's folders lie on, never one per file), and only
// then is every key of the batch set and the store committed once. A batch closes at the start
// of the next frame (through the post queue) or at Flush. A held batch that falls due is synced
// on a worker thread while the downloads go on, and recorded on the main thread once its sync
// has returned (one such sync at a time; Flush waits for it). A power loss costs at most the
// open batch and the one being synced, whose files the next start verifies again. Main thread
// only.
#include <cstddef>
#include <string>

class LauncherPatchRecord {
public:
    // Sets `key` to `value` once the data under `syncFolder` is on the disk.
    static void Record(std::string key, std::string value, std::string syncFolder);
    // Closes the open batch now.
    static void Flush();
    // While held, a batch stays open past the frame (a run of downloads, one file a frame).
    static void Hold(bool held);
    // Closes a held batch of kBatchRecords records or one older than kBatchSeconds, its sync on
    // a worker thread.
    static void FlushIfDue();
    static constexpr size_t kBatchRecords = 256;
    static constexpr double kBatchSeconds = 2;
    static size_t Pending();
    // File-system syncs made so far (for tests and the benchmark).
    static size_t Syncs();
    // Seconds spent in Flush, syncing or waiting for a sync (for the benchmark).
    static double FlushSeconds();
    // Drops the open batch and the one being synced unrecorded (tests that stand for a crash).
    static void DropPending();
};
