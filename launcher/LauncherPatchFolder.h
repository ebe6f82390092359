#pragma once
// The regular files directly in one folder (a link to a regular file counts), by name, read in
// one pass over the folder: for a large bundle folder far cheaper than a look-up of each file.
// The pass runs on a thread of its own from construction on, so that the caller goes on with
// other work meanwhile; `Wait` joins it, and so does destruction (which stops a pass that is no
// longer wanted). A folder that cannot be opened holds no file. One owner, on one thread.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class LauncherPatchFolder {
public:
    explicit LauncherPatchFolder(std::string folder);
    ~LauncherPatchFolder();
    LauncherPatchFolder(const LauncherPatchFolder&) = delete;
    LauncherPatchFolder& operator=(const LauncherPatchFolder&) = delete;

    // Waits for the pass; then Has answers.
    void Wait();
    bool Has(std::string_view name) const;
    size_t Count() const { return spans_.size(); }

private:
    struct Span {
        uint64_t at = 0;
        uint32_t size = 0;
    };
    void Read();
    void Index();
    std::string_view Name(size_t i) const { return {names_.data() + spans_[i].at, spans_[i].size}; }

    std::string folder_;
    std::string names_;  // back to back
    std::vector<Span> spans_;
    std::vector<uint64_t> slots_;  // the upper half of the name's hash and the span's index + 1; 0 empty
    std::thread reader_;
    std::atomic<bool> stop_{false};
    bool failed_ = false;  // the pass on the thread failed: Wait reads again
    bool waited_ = false;
};
