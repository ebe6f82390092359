#pragma once
// A file written under a unique temporary name in its target's folder and renamed over the
// target when complete, so that a failure part-way leaves the old target whole. The unzip writes
// every entry this way, and the zip its empty archives.
#include <cstddef>
#include <string>

class ZipTempFile {
public:
    // Creates the temporary file in `folder`; throws std::system_error when it cannot.
    explicit ZipTempFile(const std::string& folder);
    // Removes the temporary file unless it was committed.
    ~ZipTempFile();
    ZipTempFile(const ZipTempFile&) = delete;
    ZipTempFile& operator=(const ZipTempFile&) = delete;

    // Throws std::system_error on a failed write.
    void Write(const void* data, size_t size);
    // Closes the file and renames it over `target`; throws std::system_error on failure.
    void Commit(const std::string& target);

    const std::string& path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
    bool committed_ = false;
};
