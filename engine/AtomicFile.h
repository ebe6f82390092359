#pragma once
// A file that replaces another: written under a unique temporary name beside its target and
// renamed over the target when complete, so that a failure part-way (or a killed process) leaves
// the old target whole. The unzip writes every entry this way, the zip its empty archives, the
// folder copy and encryption each file, and the download its finished partial file (Replace).
// Any thread; one object is used by one thread.
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace VornEngine {

class AtomicFile {
public:
    // Creates an empty temporary file in `target`'s folder; throws std::filesystem::filesystem_error
    // when it cannot.
    explicit AtomicFile(std::string target);
    // Removes the temporary file unless it was committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Throws std::filesystem::filesystem_error on a failed write.
    void Write(const void* data, size_t size);
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
    // Closes the file and renames it over the target; throws std::filesystem::filesystem_error on
    // failure, and the target stays as it was.
    void Commit();

    // The temporary file, for code that fills it by name (a file copy) before Commit.
    const std::string& path() const { return path_; }
    const std::string& target() const { return target_; }

    // Renames `written`, a complete file beside `target`, over `target` in one step: the last
    // step of a file that was filled elsewhere (a resumable download's partial file). On failure
    // both files stay as they were.
    static std::error_code Replace(const std::string& written, const std::string& target);

private:
    std::string target_;
    std::string path_;
    int fd_ = -1;
    bool committed_ = false;
};

}  // namespace VornEngine
